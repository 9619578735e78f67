#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 float matrix stored column by column (the layout OpenGL uniforms take). Points are
// column vectors: M * p.
struct Matrix4x4 {
    // Element (row, col) lives at m[row + col * 4].
    std::array<float, 16> m{};

    static const Matrix4x4 zero;
    static const Matrix4x4 identity;

    // Return element (row, col); indices outside 0..3 raise IndexOutOfRangeException.
    float operator()(int row, int col) const;
    float& operator()(int row, int col);
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);
    void SetRow(int index, Vector4 row);

    // Return the matrix that scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v) { return TRS(v, Quaternion::identity, Vector3::one); }
    static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero, q, Vector3::one); }
    static Matrix4x4 Scale(Vector3 v) { return TRS(Vector3::zero, Quaternion::identity, v); }
    // Return an orthographic projection onto clip space -1..1 on every axis.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);

    // Return the inverse, or the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // Transform a point with the projective divide.
    Vector3 MultiplyPoint(Vector3 point) const;
    // Transform a point by an affine matrix (no divide).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Transform a direction (no translation).
    Vector3 MultiplyVector(Vector3 vector) const;

    friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
    friend Vector4 operator*(const Matrix4x4& lhs, Vector4 vector);
    // Equal when every column is equal within the vector tolerance.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                                0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}};

}  // namespace engine
