/*
 * Checks the scalar helpers where their edge behaviour matters: inverted ranges, angles across the
 * wrap, halves in rounding, values too large for an integer, and zero time steps. Most checks are
 * plain calls with fixed numbers. SmoothDamp differs, as it keeps its state in a velocity that the
 * caller passes in again at each step.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The result the integer conversions give for NaN and for values that an int cannot hold.
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(MathfTest, ClampNeverAssertsAndTestsMinFirst) {
    struct Case {
        float value, min, max, expected;
    };
    // The order of the two tests decides inverted ranges: in 10..0, 5 is below min and gives 10,
    // while 15 is not below 10 but is above 0 and gives 0. std::clamp has undefined behaviour for
    // such a range.
    const Case cases[] = {
        {5, 0, 10, 5},
        {-1, 0, 10, 0},
        {11, 0, 10, 10},
        // An inverted range: below min gives min, otherwise above max gives max.
        {5, 10, 0, 10},
        {-5, 10, 0, 10},
        {15, 10, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Clamp(c.value, c.min, c.max), c.expected)
            << c.value << " in " << c.min << ".." << c.max;
        // The int overload must agree; the values are whole numbers, so the casts lose nothing.
        EXPECT_EQ(Mathf::Clamp(static_cast<int>(c.value), static_cast<int>(c.min),
                               static_cast<int>(c.max)),
                  static_cast<int>(c.expected));
    }
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(MathfTest, InterpolationsClampTheirFraction) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 10), 1.0f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 10), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 20), 10.0f);
    // A negative step moves away from the target and is not clamped.
    EXPECT_EQ(Mathf::MoveTowards(0, 10, -3), -3.0f);
}

TEST(MathfTest, AnglesWrapTheShortWayRound) {
    struct Case {
        float a, b, expected;
    };
    // From 10 to 350 is 340 degrees, or -20 the short way. An exact half turn comes out as +180
    // whichever sign it was given.
    const Case deltas[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {720, 30, 30}};
    for (const auto& c : deltas) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << " to " << c.b;
    }
    // Adds half of the 20 degree difference to 350; the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 4.0f), 370.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // When the step covers the whole difference, the target is returned as given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1.0f);
    // PingPong turns back at the length: 4 is one past 3 and gives 2, and 7 is one past a full
    // round of 6 and gives 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(7, 3), 1.0f);
}

TEST(MathfTest, SignOfZeroIsOne) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(MathfTest, RoundingGoesHalfToEvenAndConversionsNeverOverflow) {
    struct Case {
        float value;
        int round, floor, ceil, truncate;
    };
    // Halves go to the even neighbour, so 1.5 and 2.5 both round to 2. The last three rows do not
    // fit an int, and casting them directly would be undefined in C++.
    const Case cases[] = {
        {0.5f, 0, 0, 1, 0},
        {1.5f, 2, 1, 2, 1},
        {2.5f, 2, 2, 3, 2},
        {-0.5f, 0, -1, 0, 0},
        {-1.5f, -2, -2, -1, -1},
        {-2.5f, -2, -3, -2, -2},
        {2.4f, 2, 2, 3, 2},
        {2.6f, 3, 2, 3, 2},
        {-2.9f, -3, -3, -2, -2},
        {kNaN, kIntMin, kIntMin, kIntMin, kIntMin},
        {3e9f, kIntMin, kIntMin, kIntMin, kIntMin},
        {-3e9f, kIntMin, kIntMin, kIntMin, kIntMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
        EXPECT_EQ(Mathf::ToInt(c.value), c.truncate) << c.value;
    }
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::ToInt(-2147483648.0), kIntMin);
    // Above the largest int, but it still fits once the fraction is cut, so the range check must
    // allow for that.
    EXPECT_EQ(Mathf::ToInt(2147483647.9), 2147483647);
    EXPECT_EQ(Mathf::ToLong(1e19), std::numeric_limits<std::int64_t>::min());
}

TEST(MathfTest, SmoothDampMatchesTheSpringAndNeverOvershoots) {
    struct Case {
        float maxSpeed, output, velocity;
    };
    // One 0.1 s step from 0 towards 10 with smoothTime 1, velocity 0.
    const Case cases[] = {{Mathf::Infinity, 0.172634f, 3.275788f}, {1.0f, 0.0172634f, 0.3275788f}};
    for (const auto& c : cases) {
        float velocity = 0;
        const float output = Mathf::SmoothDamp(0, 10, velocity, 1.0f, c.maxSpeed, 0.1f);
        EXPECT_NEAR(output, c.output, 1e-5f) << c.maxSpeed;
        EXPECT_NEAR(velocity, c.velocity, 1e-5f) << c.maxSpeed;
    }

    // A fast approach that would pass the target stops on it at rest.
    float fast = 100;
    // Snapping to the target also clears the velocity; if it stayed, the next step would carry the
    // value past 10.
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10, fast, 0.3f, Mathf::Infinity, 0.1f), 10.0f);
    EXPECT_EQ(fast, 0.0f);

    float value = 0;
    float velocity = 0;
    for (int i = 0; i < 500; ++i) {
        const float next = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
        // Velocity carries over between steps, and the value must rise without passing 10.
        // Asserting stops at the first bad step instead of reporting hundreds.
        ASSERT_GE(next, value);
        ASSERT_LE(next, 10.0f);
        value = next;
    }
    EXPECT_NEAR(value, 10.0f, 1e-4f);
}

TEST(MathfTest, SmoothDampAtRestWithZeroDeltaTimeKeepsAFiniteVelocity) {
    float velocity = 0;
    EXPECT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
    // Goes on with the velocity from the zero step. Had that become NaN, for example from 0 / 0,
    // the comparison would be false here.
    EXPECT_EQ(Mathf::SmoothDamp(5, 6, velocity, 0.3f, Mathf::Infinity, 0.02f) > 5.0f, true);
}

TEST(MathfTest, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the values: 0.5 at a million is a relative 5e-7, while 0.00001 at 1
    // is 1e-5 and too much. Near zero only a tiny absolute difference passes.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-45f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, PowersOfTwo) {
    // Exact powers stay and negative input gives 0. Past 2^30 the next power is 2^31, which does
    // not fit and shows up as the smallest int.
    const std::pair<int, int> next[] = {{0, 0},       {1, 1},  {2, 2},
                                        {3, 4},       {5, 8},  {1024, 1024},
                                        {1025, 2048}, {-3, 0}, {(1 << 30) + 1, kIntMin}};
    for (auto [value, expected] : next)
        EXPECT_EQ(Mathf::NextPowerOfTwo(value), expected) << value;
    // Zero counts as a power of two, so a caller that needs a positive size must check for that
    // itself.
    EXPECT_TRUE(Mathf::IsPowerOfTwo(0));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(-4));
}

TEST(MathfTest, AbsOfTheMostNegativeIntOverflows) {
    EXPECT_EQ(Mathf::Abs(-7), 7);
    EXPECT_EQ(Mathf::Abs(-0.0f), 0.0f);
    // Needed besides the line above, because -0.0 == 0.0 is true and would not show a leftover
    // sign.
    EXPECT_FALSE(std::signbit(Mathf::Abs(-0.0f)));
    // Its positive counterpart, 2147483648, does not fit an int, so the call throws instead of
    // returning a negative number.
    EXPECT_THROW(Mathf::Abs(kIntMin), OverflowException);
}

}  // namespace
}  // namespace engine
