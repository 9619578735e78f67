/*
 * Converts between quaternions and Euler angles, axis and angle, or direction vectors, and
 * measures and blends rotations. Most of the trigonometry runs in double and is narrowed to float
 * at the end. Normalize is the shared last step of the blends and of the basis conversion, and the
 * first step when angles are read back, so drift from unit length does not build up there.
 * Degenerate input such as a zero axis or direction gives the identity instead of a division by
 * zero.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;

// Wrap degrees into [0, 360); rounding can land exactly on 360, which reads as 0.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here. A tiny negative
    // such as -1e-9 turns into a double just under 360 that rounds up to 360 as a float.
    if (wrapped < 0.0) wrapped += 360.0;
    auto result = static_cast<float>(wrapped);
    if (result >= 360.0f) result = 0.0f;
    return result;
}

// Rotation whose matrix has the columns right, up, forward (an orthonormal basis).
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const double m00 = right.x, m01 = up.x, m02 = forward.x;
    const double m10 = right.y, m11 = up.y, m12 = forward.y;
    const double m20 = right.z, m21 = up.z, m22 = forward.z;
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Each branch takes the root for a component known to be large and divides by four times it,
    // which keeps s away from zero. Half a turn about y has the diagonal -1, 1, -1 and trace -1:
    // the first branch would divide by 0, while the m11 branch gets s = 4 and qy = 1.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion::Normalize(Quaternion(static_cast<float>(qx), static_cast<float>(qy),
                                            static_cast<float>(qz), static_cast<float>(qw)));
}

}  // namespace

// A quaternion holds half the angle, hence the 0.5. Euler(0, 90, 0) gives y and w of about 0.707.
Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const double hx = xDegrees * kDeg2Rad * 0.5;
    const double hy = yDegrees * kDeg2Rad * 0.5;
    const double hz = zDegrees * kDeg2Rad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz expanded.
    const double rx = cy * sx * cz + sy * cx * sz;
    const double ry = sy * cx * cz - cy * sx * sz;
    const double rz = cy * cx * sz - sy * sx * cz;
    const double rw = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz),
            static_cast<float>(rw)};
}

// The angles describe the same rotation but need not be the ones passed to Euler. Since asin gives
// x between -90 and 90 before wrapping, Euler(120, 0, 0) reads back as about (60, 180, 180).
Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalize(*this);
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Elements of the rotation matrix Ry * Rx * Rz that the angles are read from.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const double sinX = std::fmax(-1.0, std::fmin(1.0, -m12));
    const double ex = std::asin(sinX);
    double ey, ez;
    if (std::fabs(sinX) < 0.9999999) {
        // Both arguments carry the same factor cos(x), which is positive here and cancels in
        // atan2. Near 90 degrees it vanishes, which is why the other branch exists.
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: y and z turn about the same axis; put it all into y.
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {WrapDegrees(ex / kDeg2Rad), WrapDegrees(ey / kDeg2Rad), WrapDegrees(ez / kDeg2Rad)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const double mag =
        std::sqrt(static_cast<double>(axis.x) * axis.x + static_cast<double>(axis.y) * axis.y +
                  static_cast<double>(axis.z) * axis.z);
    if (mag < 1e-6) return identity;
    const double half = angle * kDeg2Rad * 0.5;
    // Dividing by the length here lets callers pass an axis that is not unit length.
    const double s = std::sin(half) / mag;
    return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s),
            static_cast<float>(axis.z * s), static_cast<float>(std::cos(half))};
}

// The angle runs from 0 to 360, not the short way: a negative w gives more than 180.
void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    const double w = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(q.w)));
    angle = static_cast<float>(2.0 * std::acos(w) / kDeg2Rad);
    const double s = std::sqrt(1.0 - w * w);
    // s is the sine of the half angle. At zero there is no turn to take an axis from, so a fixed
    // unit axis is returned.
    if (s < 1e-6) {
        axis = Vector3::right;
    } else {
        axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s),
                       static_cast<float>(q.z / s));
    }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = Vector3::Normalize(forward);
    if (f == Vector3::zero) return identity;
    // The operand order sets the handedness: (0, 1, 0) cross (0, 0, 1) is (1, 0, 0). Swapped,
    // right would point left and the basis would be mirrored, which no quaternion can express.
    const Vector3 r = Vector3::Normalize(Vector3::Cross(upwards, f));
    // An upwards vector parallel to forward, or zero, leaves right undefined, so the shortest turn
    // is used and roll is whatever that gives.
    if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
    const Vector3 from = Vector3::Normalize(fromDirection);
    const Vector3 to = Vector3::Normalize(toDirection);
    if (from == Vector3::zero || to == Vector3::zero) return identity;
    const float dot = Vector3::Dot(from, to);
    if (dot >= 1.0f - 1e-6f) return identity;
    // For opposite vectors both the cross product and 1 + dot approach zero, leaving nothing to
    // normalize.
    if (dot <= -1.0f + 1e-6f) {
        // Half a turn about any axis perpendicular to from.
        Vector3 axis = Vector3::Cross(from, Vector3::right);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(from, Vector3::up);
        axis = Vector3::Normalize(axis);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 axis = Vector3::Cross(from, to);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which are in the ratio of
    // the half angle's sine and cosine. From x to y this is (0, 0, 1, 1), normalized to about (0,
    // 0, 0.707, 0.707).
    return Normalize(Quaternion(axis.x, axis.y, axis.z, 1.0f + dot));
}

// Dividing by the squared length makes this a true inverse for any nonzero quaternion: (0, 0, 0,
// 2) gives w = 0.5.
Quaternion Quaternion::Inverse(Quaternion rotation) {
    const float sqrNorm = Dot(rotation, rotation);
    if (sqrNorm <= 0.0f) return {-rotation.x, -rotation.y, -rotation.z, rotation.w};
    return {-rotation.x / sqrNorm, -rotation.y / sqrNorm, -rotation.z / sqrNorm,
            rotation.w / sqrNorm};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180.
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double dot = Dot(a, b);
    double sign = 1.0;
    // A negative dot means b lies on the far side; negating its weight takes the short way. At t =
    // 1 the result is then -b, the same rotation but unequal under operator==.
    if (dot < 0.0) {
        dot = -dot;
        sign = -1.0;
    }
    double wa, wb;
    if (dot > 0.9995) {
        // Nearly the same rotation: sin(theta) would lose all precision.
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(dot);
        const double sinTheta = std::sin(theta);
        // At dot 0.5 and t 0.5, theta is 60 degrees and both weights are about 0.577.
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    wb *= sign;
    return Normalize(Quaternion(
        static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
        static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends along a straight line, so the turning speed is not constant: it is fastest midway.
Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    return Normalize(Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                a.w + (b.w - a.w) * t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Angle returns exactly 0 for nearly equal rotations, so this also avoids a zero divisor and
    // lands on the target.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
    // turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
