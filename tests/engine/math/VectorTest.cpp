/*
 * Pins down the arithmetic of the two-, three- and four-component float vectors and of the integer
 * pair by feeding them small inputs with known results. The cases share no fixture or state, so
 * they can run in any order. Comparing whole float vectors with EXPECT_EQ goes through their own
 * operator==, which the first case shows to be tolerant, while comparing a single component with
 * EXPECT_EQ is exact. ExpectNear and EXPECT_NEAR take over where a result needs its own tolerance.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/util/Exceptions.h"
#include "tests/support/VectorExpect.h"

namespace engine {
namespace {

// The two sides of the limit are a difference of about 0.000009, which still counts as equal, and
// one of about 0.00002, which does not. Later EXPECT_EQ checks on float vectors rely on this
// slack.
TEST(VectorTest, EqualityHoldsWithinOneHundredThousandth) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000009f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.00002f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2.1f, 3));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000009f, 2));
    EXPECT_FALSE(Vector2(1, 2) == Vector2(1.00002f, 2));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.000009f));
    EXPECT_FALSE(Vector3::positiveInfinity == Vector3::positiveInfinity);  // inf - inf is NaN
}

TEST(VectorTest, NormalizeGivesZeroForTinyVectors) {
    // A length of 1e-6 is too short to give a direction, so the result is zero. Dividing by the
    // length would give (1, 0, 0) here, and NaN for the zero vector on the next line.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
    EXPECT_EQ(Vector3(0, 0, 0).normalized().x, 0.0f);
    ExpectNear(Vector3(3, 4, 0).normalized(), Vector3(0.6f, 0.8f, 0), 1e-6f);
    EXPECT_EQ(Vector2(0, 1e-6f).normalized(), Vector2::zero);
    EXPECT_EQ(Vector2(0, -2).normalized(), Vector2::down);
    Vector3 v(0, 0, 5);
    // Normalize changes the vector in place, whereas normalized() above returns its result.
    v.Normalize();
    EXPECT_EQ(v, Vector3::forward);
}

TEST(VectorTest, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector3 a(1, 1, 1), b(3, 5, -1);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(2, 3, 0));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    // Without the clamp, t = 2 goes one whole a-to-b difference past b: (1, 1, 1) + 2 * (2, 4, -2)
    // = (5, 9, -3).
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(5, 9, -3));
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 4), 7.0f), Vector2(2, 4));
    EXPECT_EQ(Vector4::Lerp(Vector4(0, 0, 0, 0), Vector4(2, 4, 6, 8), -3.0f), Vector4::zero);
}

TEST(VectorTest, AnglesAreUnsignedOrSignedByTheAxis) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right, Vector3::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right, Vector3::left), 180.0f);
    // A zero vector has no direction, and the angle is then 0 rather than NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right, Vector3::up, Vector3::forward), 90.0f);
    // Swapping the two vectors flips the sign, as swapping them flips their cross product against
    // the axis.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::up, Vector3::right, Vector3::forward), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 0), Vector2(1, 1)), 45.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f);
}

TEST(VectorTest, ProductsProjectionsAndReflections) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32.0f);
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18));
    // The vector projected onto need not have unit length: the dot product is 8, the squared
    // length 4, so the result is 2 * (0, 2, 0).
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector2(1, 1));
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(VectorTest, MovementIsBoundedByTheStep) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 30), Vector3(10, 0, 0));
    // A negative step moves away from the target. When start and target coincide, as on the next
    // line, there is no direction to move away in and the point stays.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), -3), Vector3(-3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::one, Vector3::one, -3), Vector3::one);
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(0, 4), 1), Vector2(0, 1));
    // The length is 10, so the vector is halved; the next one, of length 3, is under the limit and
    // keeps its value.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 6, 8), 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 3, 0), 5), Vector3(0, 3, 0));
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(6, 8), 1), Vector2(0.6f, 0.8f));
}

TEST(VectorTest, SlerpTurnsTheDirectionAndLerpsTheLength) {
    const float h = std::sqrt(0.5f);
    // Halfway between lengths 2 and 4 is 3, and halfway between the axes is 45 degrees, where both
    // components are h, about 0.707.
    ExpectNear(Vector3::Slerp(Vector3::right * 2, Vector3::up * 4, 0.5f), Vector3(h, h, 0) * 3);
    ExpectNear(Vector3::Slerp(Vector3::right, Vector3::up, 2.0f), Vector3::up);
    const Vector3 half = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    // Opposite directions leave the plane of the turn open, so the checks ask just for unit length
    // and a right angle to the start.
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::right), 0.0f, 1e-5f);
    ExpectNear(Vector3::Slerp(Vector3::zero, Vector3::up, 0.5f), Vector3(0, 0.5f, 0));
}

TEST(VectorTest, SmoothDampArrivesWithoutOvershoot) {
    Vector3 value;
    Vector3 velocity;
    const Vector3 target(10, -5, 2);
    float lastDistance = Vector3::Distance(value, target);
    for (int i = 0; i < 500; ++i) {
        // The velocity is passed by reference and carries the motion from one call to the next, so
        // the same variable must be handed in each time. The 500 steps cover 10 s, many times the
        // smoothing time of 0.3 s.
        value = Vector3::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
        const float distance = Vector3::Distance(value, target);
        ASSERT_LE(distance, lastDistance);
        lastDistance = distance;
    }
    EXPECT_EQ(value, target);
    EXPECT_LT(velocity.magnitude(), 1e-3f);

    Vector2 value2;
    Vector2 velocity2;
    value2 = Vector2::SmoothDamp(value2, Vector2(10, 0), velocity2, 1.0f, 1.0f, 0.1f);
    // The target is 10 units away, but the speed limit of 1 keeps the first 0.1 s step to about
    // 0.017 units, with the velocity still building up at about 0.33.
    EXPECT_NEAR(value2.x, 0.0172634f, 1e-5f);
    EXPECT_NEAR(velocity2.x, 0.3275788f, 1e-5f);
}

TEST(VectorTest, IndexingOutsideTheComponentsThrows) {
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v[2], 3.0f);
    v[1] = 7;
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_THROW(v[3], IndexOutOfRangeException);
    EXPECT_THROW(Vector2()[-1], IndexOutOfRangeException);
    EXPECT_THROW(Vector4()[4], IndexOutOfRangeException);
}

TEST(VectorTest, ConversionsWidenWithZerosAndNarrowByDropping) {
    // Initialising with = compiles only if the conversion is implicit, so these lines check that
    // as well as the values.
    const Vector3 widened = Vector2(1, 2);
    EXPECT_EQ(widened.z, 0.0f);
    const Vector2 narrowed = Vector3(1, 2, 3);
    EXPECT_EQ(narrowed, Vector2(1, 2));
    const Vector4 v4 = Vector3(1, 2, 3);
    EXPECT_EQ(v4.w, 0.0f);
    const Vector2 fromInt = Vector2Int(3, -4);
    EXPECT_EQ(fromInt, Vector2(3, -4));
}

TEST(VectorTest, IntVectorsRoundAndWrap) {
    EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, 4), Vector2Int(4, 6));
    EXPECT_EQ(Vector2Int(1, 2) * 3, Vector2Int(3, 6));
    EXPECT_EQ(Vector2Int::FloorToInt(Vector2(-0.5f, 1.5f)), Vector2Int(-1, 1));
    // Halves go to the even neighbour: 2.5 becomes 2 and -1.5 becomes -2.
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, -1.5f)), Vector2Int(2, -2));
    EXPECT_EQ(Vector2Int::CeilToInt(Vector2(-0.5f, 1.5f)), Vector2Int(0, 2));
    EXPECT_FLOAT_EQ(Vector2Int(3, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vector2Int(3, 4).sqrMagnitude(), 25);
    const int max = std::numeric_limits<int>::max();
    // Overflow wraps round to the smallest int. A plain signed addition would be undefined
    // behaviour here, so the operator must not rely on one.
    EXPECT_EQ((Vector2Int(max, 0) + Vector2Int::one).x, std::numeric_limits<int>::min());
    // The difference, 2 * max, does not fit in an int, so wrapping before the square root would
    // give a wrong distance.
    EXPECT_FLOAT_EQ(Vector2Int::Distance(Vector2Int(max, 0), Vector2Int(-max, 0)),
                    2.0f * static_cast<float>(max));
}

}  // namespace
}  // namespace engine
