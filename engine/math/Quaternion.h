#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation as a unit quaternion (x, y, z, w). Euler angles are in degrees, applied in the
// order z, then x, then y about the world axes.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Two rotations are equal when their dot product exceeds 1 - kEpsilon.
    static constexpr float kEpsilon = 0.000001f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    // Return the rotation by z, then x, then y degrees about the world axes.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Return the Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    // Return the rotation of angle degrees about axis (identity for a zero axis).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // Return the angle in degrees and the unit axis of this rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Return the rotation that looks along forward with upwards as near up as it can be
    // (identity for a zero forward).
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
    // Return the shortest rotation taking fromDirection to toDirection.
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);

    // Return the inverse rotation.
    static Quaternion Inverse(Quaternion rotation);
    // Return the rotation scaled to unit length (identity when nearly zero).
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Return the angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    // Spherical interpolation by t clamped to 0..1, the short way round.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalized linear interpolation by t clamped to 0..1, the short way round.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Rotate from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Compose: the result rotates by rhs first, then by lhs.
    friend constexpr Quaternion operator*(Quaternion lhs, Quaternion rhs) {
        return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
    }
    // Rotate a point.
    friend constexpr Vector3 operator*(Quaternion rotation, Vector3 point) {
        const float x2 = rotation.x * 2.0f;
        const float y2 = rotation.y * 2.0f;
        const float z2 = rotation.z * 2.0f;
        const float xx = rotation.x * x2;
        const float yy = rotation.y * y2;
        const float zz = rotation.z * z2;
        const float xy = rotation.x * y2;
        const float xz = rotation.x * z2;
        const float yz = rotation.y * z2;
        const float wx = rotation.w * x2;
        const float wy = rotation.w * y2;
        const float wz = rotation.w * z2;
        return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
                (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
                (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
    }
    Quaternion& operator*=(Quaternion rhs) { return *this = *this * rhs; }
    // Equal when both describe nearly the same rotation (q and -q are different here).
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return Dot(a, b) > 1.0f - kEpsilon;
    }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
