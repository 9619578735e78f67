/*
 * Checks gradients that blend colour and alpha along a time from 0 to 1, with a separate key list
 * for each. Evaluate finds the keys around a time and holds the end values outside them. SetKeys
 * replaces both lists, and a refused call must leave the gradient unchanged.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Compares channel by channel, so a failure names the channel that is off.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(GradientTest, TwoColoursBlendColourAndAlpha) {
    const Gradient gradient(Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 0.0f, 1.0f, 0.0f));
    struct Case {
        float time;
        Color expected;
    };
    // At 0.25 a quarter of the way is done: red 0.75, blue 0.25, alpha 0.75. Times outside the
    // range take the nearer end, and NaN takes the start.
    const Case cases[] = {
        {0.0f, {1.0f, 0.0f, 0.0f, 1.0f}}, {0.25f, {0.75f, 0.0f, 0.25f, 0.75f}},
        {1.0f, {0.0f, 0.0f, 1.0f, 0.0f}}, {-3.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {7.0f, {0.0f, 0.0f, 1.0f, 0.0f}}, {std::nanf(""), {1.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // Failures inside ExpectColor point at the helper's lines, so the trace adds the time that
        // was being tested.
        SCOPED_TRACE(c.time);
        ExpectColor(gradient.Evaluate(c.time), c.expected);
    }
    ExpectColor(Gradient().Evaluate(0.5f), Color::white);
}

TEST(GradientTest, KeysAreOrderedAndEndsHold) {
    Gradient gradient;
    // Given out of order: the keys are sorted, and outside the first and last key the end
    // values hold.
    const GradientColorKey colors[] = {{Color::green, 0.8f}, {Color::red, 0.2f}};
    // A single alpha key holds for the whole range, which is why each expected alpha in this test
    // is 0.5.
    const GradientAlphaKey alphas[] = {{0.5f, 0.5f}};
    gradient.SetKeys(colors, alphas);
    EXPECT_FLOAT_EQ(gradient.colorKeys()[0].time, 0.2f);
    ExpectColor(gradient.Evaluate(0.1f), Color(1.0f, 0.0f, 0.0f, 0.5f));
    // (0.5 - 0.2) / (0.8 - 0.2) = 0.5, halfway from red to green.
    ExpectColor(gradient.Evaluate(0.5f), Color(0.5f, 0.5f, 0.0f, 0.5f));
    ExpectColor(gradient.Evaluate(0.9f), Color(0.0f, 1.0f, 0.0f, 0.5f));

    // A step: two keys at the same time switch at once.
    const GradientColorKey step[] = {
        {Color::black, 0.0f}, {Color::black, 0.5f}, {Color::white, 0.5f}, {Color::white, 1.0f}};
    // Keys with equal times must keep their given order. If the white key at 0.5 sorted before the
    // black one, time 0.49 would already be almost white.
    gradient.SetKeys(step, alphas);
    ExpectColor(gradient.Evaluate(0.49f), Color(0.0f, 0.0f, 0.0f, 0.5f));
    ExpectColor(gradient.Evaluate(0.51f), Color(1.0f, 1.0f, 1.0f, 0.5f));
}

TEST(GradientTest, KeyCountsAreBounded) {
    Gradient gradient;
    const std::vector<GradientColorKey> nine(9);
    const GradientAlphaKey alpha[] = {{1.0f, 0.0f}};
    // Nine colour keys are too many and none is too few. The alpha list is the same in both calls,
    // so the colour count is what gets refused.
    EXPECT_THROW(gradient.SetKeys(nine, alpha), ArgumentException);
    EXPECT_THROW(gradient.SetKeys({}, alpha), ArgumentException);
    // The failed calls left the gradient as it was.
    ExpectColor(gradient.Evaluate(0.3f), Color::white);
}

}  // namespace
}  // namespace engine
