/*
 * Checks colour arithmetic on float channels, the conversion to and from byte channels, and the
 * conversion to and from hue, saturation and value. Float colours may go beyond 1 and are compared
 * with a small tolerance, while byte colours are clamped and compared exactly.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Color32.h"

namespace engine {
namespace {

TEST(ColorTest, LerpClampsAndOperatorsWorkPerChannel) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::white, 2.0f), Color(2, 2, 2, 2));
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1) * Color(1, 0, 0.5f, 0.5f), Color(0.5f, 0, 0.25f, 0.5f));
    // Operators do not clamp and treat alpha like the other channels, so two opaque colours add up
    // to an alpha of 2.
    EXPECT_EQ(Color::red + Color::green, Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::white / 2.0f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Equality allows a tiny error: about 0.000009 in one channel still counts as equal, 0.0001
    // does not. The EXPECT_EQ checks on Color rely on this.
    EXPECT_TRUE(Color(0.2f, 0.4f, 0.6f) == Color(0.200009f, 0.4f, 0.6f));
    EXPECT_FALSE(Color(0.2f, 0.4f, 0.6f) == Color(0.2001f, 0.4f, 0.6f));
    EXPECT_FLOAT_EQ(Color::red.grayscale(), 0.299f);
    EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
    EXPECT_EQ(Color(0.1f, 0.7f, 0.3f).maxColorComponent(), 0.7f);
    EXPECT_EQ(Color(1, 2, 3).a, 1.0f);
    EXPECT_EQ(Color::yellow, Color(1, 0.921568632f, 0.0156862754f, 1));
    EXPECT_EQ(Color::grey, Color::gray);
}

TEST(ColorTest, ToColor32ClampsAndTruncates) {
    struct Case {
        float channel;
        int byte;
    };
    // The channel is clamped, scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, and
    // 0.999 gives 254.745 and so 254. NaN becomes 0.
    const Case cases[] = {
        {0.0f, 0},  {1.0f, 255}, {0.5f, 127}, {0.999f, 254},
        {-0.2f, 0}, {1.5f, 255}, {0.2f, 51},  {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        const Color32 converted = Color(c.channel, 0, 0, c.channel);
        EXPECT_EQ(converted.r, c.byte) << c.channel;
        EXPECT_EQ(converted.a, c.byte) << c.channel;
    }
    const Color back = Color32(255, 51, 0, 128);
    EXPECT_EQ(back, Color(1.0f, 0.2f, 0.0f, 128 / 255.0f));
    // Blended bytes are cut as well: half of 255 is 127, and half of an alpha of 1 is 0.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 1), 0.5f),
              Color32(127, 50, 5, 0));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 1), 9.0f),
              Color32(255, 100, 10, 1));
}

TEST(ColorTest, HsvRoundTrips) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn. For (0.2, 0.6, 0.4) green is largest and the spread is
    // 0.4, so hue is (2 + 0.2 / 0.4) / 6 = 5/12 and saturation 0.4 / 0.6. Greys have no hue and
    // black no saturation; both give 0.
    const Case cases[] = {
        {Color::red, 0, 1, 1},
        {Color::green, 1.0f / 3, 1, 1},
        {Color::blue, 2.0f / 3, 1, 1},
        {Color::white, 0, 0, 1},
        {Color::black, 0, 0, 0},
        {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f},
        {Color::magenta, 5.0f / 6, 1, 1},
        {Color(0.2f, 0.6f, 0.4f), 5.0f / 12, 2.0f / 3, 0.6f},
    };
    for (const auto& c : cases) {
        // Starting at -1, outside the valid results, shows whether each output is really written,
        // even where 0 is expected.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
    }
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color::red);
    // A value above 1 is kept by default; passing false clamps the channels, which turns (2, 1, 1)
    // into white.
    EXPECT_EQ(Color::HSVToRGB(0, 0.5f, 2.0f), Color(2, 1, 1));
    EXPECT_EQ(Color::HSVToRGB(0, 0.5f, 2.0f, false), Color::white);
}

}  // namespace
}  // namespace engine
