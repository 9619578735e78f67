/*
 * Checks rectangles, boxes and 4x4 matrices with small numbers that can be followed by hand. The
 * edge rules differ: a rectangle leaves out its maximum edges, while a box includes its whole
 * surface. The matrix tests fix the order of transforms, the storage layout and the clip space
 * that other code has to agree with.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/util/Exceptions.h"
#include "tests/support/VectorExpect.h"

namespace engine {
namespace {

TEST(GeometryTest, RectIncludesItsMinimumEdgesOnly) {
    const Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.99f, 4.99f}));
    EXPECT_FALSE(r.Contains({10, 2}));
    EXPECT_FALSE(r.Contains({2, 5}));
    // Negative sizes are accepted: x starts at 10 with width -10, so the rectangle covers 0 to 10
    // and xMin is 0.
    const Rect inverted(10, 5, -10, -5);
    EXPECT_EQ(inverted.xMin(), 0.0f);
    EXPECT_EQ(inverted.yMax(), 5.0f);
    EXPECT_TRUE(inverted.Contains({0, 0}));
    // Sharing an edge at x = 10 is not an overlap.
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_EQ(r.center(), Vector2(5, 2.5f));
    Rect moved = r;
    // Moves the left edge and keeps the right one at 10, so the width shrinks to 6.
    moved.SetXMin(4);
    EXPECT_EQ(moved, Rect(4, 0, 6, 5));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

TEST(GeometryTest, BoundsIncludeTheirSurface) {
    // The second argument is the full size, so the extents are half of it.
    Bounds b(Vector3::zero, Vector3(2, 4, 6));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_TRUE(b.Contains({1, 2, 3}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    // This box spans x from 1 to 3 and touches b at x = 1, which counts as intersecting.
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    EXPECT_EQ(b.ClosestPoint({5, 0, -9}), Vector3(1, 0, -3));
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 0, 0}), 9.0f);
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.max(), Vector3(5, 2, 3));
    // Expand adds to the full size, not to each side: (6, 4, 6) becomes (8, 6, 8).
    b.Expand(2);
    EXPECT_EQ(b.size(), Vector3(8, 6, 8));
}

TEST(GeometryTest, TrsScalesThenRotatesThenTranslates) {
    const Matrix4x4 m =
        Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3(2, 2, 2));
    // Forward is scaled to (0, 0, 2), turned to (2, 0, 0), then moved to (3, 2, 3). MultiplyVector
    // below leaves out the move.
    ExpectNear(m.MultiplyPoint(Vector3::forward), Vector3(3, 2, 3));
    ExpectNear(m.MultiplyPoint3x4(Vector3::forward), Vector3(3, 2, 3));
    ExpectNear(m.MultiplyVector(Vector3::forward), Vector3(2, 0, 0));
    ExpectNear(m.inverse().MultiplyPoint(Vector3(3, 2, 3)), Vector3::forward);
    EXPECT_TRUE(m * m.inverse() == Matrix4x4::identity);
    const Matrix4x4 ts =
        Matrix4x4::Translate(Vector3(1, 0, 0)) * Matrix4x4::Scale(Vector3(3, 3, 3));
    ExpectNear(ts.MultiplyPoint(Vector3(1, 1, 1)), Vector3(4, 3, 3));
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f);
    // A matrix that flattens an axis has no inverse; the result is the zero matrix rather than an
    // exception.
    EXPECT_TRUE(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse() == Matrix4x4::zero);
    EXPECT_EQ(m.transpose()(3, 0), m(0, 3));
    EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(m.GetRow(3), Vector4(0, 0, 0, 1));
}

TEST(GeometryTest, OrthoMapsTheBoxToClipSpace) {
    // The view looks along negative z, so the near plane at z = -0.3 maps to -1 and the far plane
    // at z = -1000 to 1.
    const Matrix4x4 p = Matrix4x4::Ortho(-4, 4, -2, 2, 0.3f, 1000);
    ExpectNear(p.MultiplyPoint(Vector3(-4, -2, -0.3f)), Vector3(-1, -1, -1));
    ExpectNear(p.MultiplyPoint(Vector3(4, 2, -1000)), Vector3(1, 1, 1));
    const Vector4 h = p * Vector4(0, 0, -0.3f, 1);
    EXPECT_FLOAT_EQ(h.w, 1.0f);
}

TEST(GeometryTest, MatrixIndicesAreChecked) {
    Matrix4x4 m = Matrix4x4::identity;
    m(1, 3) = 5;
    // Arguments are row, then column, but storage runs column by column: 1 + 3 * 4 = 13.
    EXPECT_EQ(m.m[13], 5.0f);
    m.SetRow(2, Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetColumn(1).z, 2.0f);
    // Row 4 of column 0 would land on element 4, which exists, so checking the flat index alone
    // would not catch it.
    EXPECT_THROW(m(4, 0), IndexOutOfRangeException);
    EXPECT_THROW(m.GetColumn(-1), IndexOutOfRangeException);
    EXPECT_THROW(m.SetRow(4, Vector4::zero), IndexOutOfRangeException);
}

}  // namespace
}  // namespace engine
