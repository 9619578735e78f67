/*
 * Implements the vector operations that need a branch, a root or trigonometry, while the short
 * ones stay inline in the header. Arguments arrive as copies, so the caller's data changes only
 * through the mutable index operator and SmoothDamp's velocity reference. Lengths near zero are
 * caught before a division: Normalize and Project then give zero, Angle gives 0, and Slerp falls
 * back to a straight blend.
 */
#include "engine/math/Vector3.h"

#include <string>

#include "engine/util/Exceptions.h"

namespace engine {

float Vector3::operator[](int index) const {
    // Both overloads share one switch. The cast only obtains a reference to read from, so a
    // constant vector is not written.
    return const_cast<Vector3&>(*this)[index];
}

float& Vector3::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw IndexOutOfRangeException("Vector3 index " + std::to_string(index) +
                                           " is not 0, 1 or 2");
    }
}

Vector3 Vector3::Normalize(Vector3 value) {
    const float mag = value.magnitude();
    if (mag > kEpsilon) return value / mag;
    return zero;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float magA = a.magnitude();
    const float magB = b.magnitude();
    if (magA <= kEpsilon || magB <= kEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / magA;
    const Vector3 dirB = b / magB;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN.
    const float dot = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float magnitude = Mathf::LerpUnclamped(magA, magB, t);
    // Nearly equal directions give a cross product too short for a reliable axis; over so small an
    // angle a renormalized straight blend is close enough.
    if (dot > 1.0f - 1e-6f) return LerpUnclamped(dirA, dirB, t).normalized() * magnitude;
    // Rotate dirA in the plane of both directions; opposite directions have no such plane,
    // so any axis perpendicular to dirA serves.
    Vector3 axis = Cross(dirA, dirB);
    if (axis.sqrMagnitude() < 1e-12f) {
        // The helper axis must not be parallel to dirA, or the cross product would be zero again,
        // so up replaces right when dirA lies close to the x axis.
        axis = Cross(dirA, std::fabs(dirA.x) < 0.9f ? right : up);
    }
    const Vector3 ortho = Normalize(Cross(Normalize(axis), dirA));
    const float angle = std::acos(dot) * t;
    // ortho is a unit vector perpendicular to dirA, so the mix keeps length 1 before scaling. From
    // (2,0,0) to (0,4,0) at t = 0.5 the angle is 45 degrees and the result about (2.12, 2.12, 0),
    // of length 3.
    return (dirA * std::cos(angle) + ortho * std::sin(angle)) * magnitude;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 to = target - current;
    const float sqDist = to.sqrMagnitude();
    // The zero test prevents a division by zero below. The sign test is needed because squaring
    // hides a negative step, which moves away from the target.
    if (sqDist == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x by a polynomial: smoothTime 0.5 and deltaTime 0.1 give x = 0.4 and a
    // factor of about 0.67.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrMag = change.sqrMagnitude();
    if (sqrMag > maxChange * maxChange) {
        const float mag = std::sqrt(sqrMag);
        change = Vector3(change.x / mag * maxChange, change.y / mag * maxChange,
                         change.z / mag * maxChange);
    }
    // The working target follows the shortened change, so the motion still starts at current;
    // originalTo keeps the real goal for the overshoot test.
    target = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // A positive dot product means the output has passed the real target, so it snaps there.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        // (output - originalTo) / deltaTime: zero, without the NaN a zero deltaTime would give.
        currentVelocity = zero;
    }
    return output;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero;
    const float dot = Dot(vector, onNormal);
    // Dividing by the squared length lets onNormal have any usable length: (3,4,0) on (2,0,0)
    // gives 2 * 6 / 4 = 3, so (3,0,0).
    return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    // The normal must have unit length for a true mirror image: (1,-1,0) against (0,1,0) gives
    // factor 2 and (1,1,0).
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return factor * inNormal + inDirection;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float unsignedAngle = Angle(from, to);
    const Vector3 cross = Cross(from, to);
    // The cross product points along the turning axis, so right to up about forward is +90 and
    // about back is -90.
    return unsignedAngle * Mathf::Sign(Dot(axis, cross));
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    const float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) {
        const float mag = std::sqrt(sqrMag);
        return {vector.x / mag * maxLength, vector.y / mag * maxLength, vector.z / mag * maxLength};
    }
    return vector;
}

}  // namespace engine
