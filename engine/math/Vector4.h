#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4D vector of floats (shader parameters, homogeneous points).
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEpsilon = 0.00001f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Widen with the missing components 0, as the original's implicit conversions do.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}          // NOLINT
    // Drop w (and z), as the original's implicit conversions do.
    constexpr operator Vector3() const { return {x, y, z}; }  // NOLINT
    constexpr operator Vector2() const { return {x, y}; }     // NOLINT

    static const Vector4 zero;
    static const Vector4 one;

    // Return the component by index 0..3; others raise IndexOutOfRangeException.
    float operator[](int index) const;
    float& operator[](int index);

    float magnitude() const { return std::sqrt(Dot(*this, *this)); }
    constexpr float sqrMagnitude() const { return Dot(*this, *this); }
    // Return the unit vector, or zero when the magnitude is at most kEpsilon.
    Vector4 normalized() const {
        const float mag = magnitude();
        return mag > kEpsilon ? *this / mag : Vector4();
    }

    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    // Interpolate by t clamped to 0..1.
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) {
        return {a.x * d, a.y * d, a.z * d, a.w * d};
    }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return a * d; }
    friend constexpr Vector4 operator/(Vector4 a, float d) {
        return {a.x / d, a.y / d, a.z / d, a.w / d};
    }
    // Equal when the squared distance is below kEpsilon squared.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace engine
