/*
 * Builds 4x4 transforms from position, rotation and scale or from view bounds, then multiplies
 * them, inverts them and applies them to points and vectors. The element, row and column accessors
 * check their indices first, while the arithmetic reads the array directly at fixed offsets, so a
 * change of layout would have to reach both. Operations that yield a matrix fill a new one and
 * leave their operands alone. A bad index throws, but a failed inversion is reported only by a
 * zero matrix.
 */
#include "engine/math/Matrix4x4.h"

#include <string>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Row and column are checked separately because a bad pair can still land inside the array: row 5,
// column 0 gives offset 5, which is really element (1, 1).
void CheckIndex(int index, const char* what) {
    if (index < 0 || index > 3) {
        throw IndexOutOfRangeException(std::string("Matrix4x4 ") + what + " " +
                                       std::to_string(index) + " is not in 0..3");
    }
}

}  // namespace

float Matrix4x4::operator()(int row, int col) const {
    CheckIndex(row, "row");
    CheckIndex(col, "column");
    return m[row + col * 4];
}

// The reference points into this matrix, so a write through it changes the element in place, as
// Ortho does. It must not outlive the matrix.
float& Matrix4x4::operator()(int row, int col) {
    CheckIndex(row, "row");
    CheckIndex(col, "column");
    return m[row + col * 4];
}

// A column is four neighbouring floats; column 3 is m[12] to m[15], where TRS puts the position.
Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index, "column");
    return {m[index * 4], m[index * 4 + 1], m[index * 4 + 2], m[index * 4 + 3]};
}

// Row elements lie four apart, so row 1 comes from m[1], m[5], m[9] and m[13].
Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index, "row");
    return {m[index], m[index + 4], m[index + 8], m[index + 12]};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    CheckIndex(index, "column");
    for (int row = 0; row < 4; ++row)
        m[index * 4 + row] = column[row];
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    CheckIndex(index, "row");
    for (int col = 0; col < 4; ++col)
        m[index + col * 4] = row[col];
}

// Expects q at unit length and does not normalize it; another length would distort the axes. The
// first three columns are the rotated x, y and z axes, each multiplied by its own scale. For 90
// degrees about y, yy and wy are 1, so at scale 1 column 0 is (0, 0, -1): x turns to -z. The
// bottom row 0, 0, 0, 1 keeps the result affine.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r.m = {(1.0f - (yy + zz)) * scale.x,
           (xy + wz) * scale.x,
           (xz - wy) * scale.x,
           0.0f,
           (xy - wz) * scale.y,
           (1.0f - (xx + zz)) * scale.y,
           (yz + wx) * scale.y,
           0.0f,
           (xz + wy) * scale.z,
           (yz - wx) * scale.z,
           (1.0f - (xx + yy)) * scale.z,
           0.0f,
           position.x,
           position.y,
           position.z,
           1.0f};
    return r;
}

// Each axis is scaled to length 2 and shifted to centre on 0. With left 0 and right 800, x is
// multiplied by 0.0025 and moved by -1, so 0 maps to -1 and 800 to 1. The negative z scale means
// the view looks down -z: z = -zNear maps to -1 and z = -zFar to 1. Opposite bounds must differ,
// since their difference is a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r = identity;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion in double: float loses too much on the nearly singular matrices that
    // camera and deep hierarchy transforms produce.
    std::array<double, 16> a{};
    for (int i = 0; i < 16; ++i)
        a[i] = m[i];
    // Holds the adjugate, the transposed matrix of signed 3x3 minors; dividing it by the
    // determinant gives the inverse.
    std::array<double, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the matrix is the determinant, so the minors above
    // are reused. For a diagonal of 2, 2, 2, 1, inv[0] is 4 and det is 8, which makes the first
    // element of the result 0.5.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The test is for exactly zero, so a nearly singular matrix still gets an inverse, with very
    // large elements. A NaN or infinite determinant also ends here instead of spreading into the
    // result.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            r.m[col + row * 4] = m[row + col * 4];
    }
    return r;
}

// Pairs 2x2 minors of rows 0 and 1 (s) with those of rows 2 and 3 (c) over the two remaining
// columns. The casts make each product a double before the subtraction, where close values would
// otherwise cancel badly. A diagonal of 2, 3, 4, 1 gives s0 = 6 and c5 = 4, hence 24.
float Matrix4x4::determinant() const {
    const auto& a = m;
    const double s0 = static_cast<double>(a[0]) * a[5] - static_cast<double>(a[4]) * a[1];
    const double s1 = static_cast<double>(a[0]) * a[9] - static_cast<double>(a[8]) * a[1];
    const double s2 = static_cast<double>(a[0]) * a[13] - static_cast<double>(a[12]) * a[1];
    const double s3 = static_cast<double>(a[4]) * a[9] - static_cast<double>(a[8]) * a[5];
    const double s4 = static_cast<double>(a[4]) * a[13] - static_cast<double>(a[12]) * a[5];
    const double s5 = static_cast<double>(a[8]) * a[13] - static_cast<double>(a[12]) * a[9];
    const double c5 = static_cast<double>(a[10]) * a[15] - static_cast<double>(a[14]) * a[11];
    const double c4 = static_cast<double>(a[6]) * a[15] - static_cast<double>(a[14]) * a[7];
    const double c3 = static_cast<double>(a[6]) * a[11] - static_cast<double>(a[10]) * a[7];
    const double c2 = static_cast<double>(a[2]) * a[15] - static_cast<double>(a[14]) * a[3];
    const double c1 = static_cast<double>(a[2]) * a[11] - static_cast<double>(a[10]) * a[3];
    const double c0 = static_cast<double>(a[2]) * a[7] - static_cast<double>(a[6]) * a[3];
    return static_cast<float>(s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    // For an affine matrix the divisor is 1. With a bottom row of 0, 0, -1, 0, a point at z = -2
    // has divisor 2 and its coordinates are halved. A divisor of zero is not caught and yields
    // infinities or NaN.
    const float w = 1.0f / (m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]);
    return {x * w, y * w, z * w};
}

// Ignores the bottom row, so it agrees with MultiplyPoint only when that row is 0, 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Scale still applies, so a unit vector may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// The product applies rhs first and lhs second, so swapping the operands generally changes the
// transform.
Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += lhs.m[row + k * 4] * rhs.m[k + col * 4];
            r.m[row + col * 4] = sum;
        }
    }
    return r;
}

// Here w decides the translation: 1 takes column 3 in full, 0 drops it. The resulting w is
// returned without a divide.
Vector4 operator*(const Matrix4x4& lhs, Vector4 v) {
    return {lhs.m[0] * v.x + lhs.m[4] * v.y + lhs.m[8] * v.z + lhs.m[12] * v.w,
            lhs.m[1] * v.x + lhs.m[5] * v.y + lhs.m[9] * v.z + lhs.m[13] * v.w,
            lhs.m[2] * v.x + lhs.m[6] * v.y + lhs.m[10] * v.z + lhs.m[14] * v.w,
            lhs.m[3] * v.x + lhs.m[7] * v.y + lhs.m[11] * v.z + lhs.m[15] * v.w};
}

// The tolerance applies to each column separately, and the first column that differs ends the
// comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int col = 0; col < 4; ++col) {
        if (!(a.GetColumn(col) == b.GetColumn(col))) return false;
    }
    return true;
}

}  // namespace engine
