/*
 * Pins down the results of static helpers for number text, colours, easing, parsing, shuffling and
 * Unix time, largely by running tables of inputs through one loop. The number parsers report
 * failure by returning the caller's fallback, so their tables pass 99 and -1, values that no valid
 * row expects; version parsing lets its exception through instead. The shuffle tests use one
 * shared random generator, whose state carries over from call to call.
 */
#include "framework/core/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/util/Exceptions.h"
#include "framework/core/UnixTime.h"

namespace orvo {
namespace {

using engine::Color;

TEST(UtilsTest, FormatNumberGroupsDigitsAndCountsMillionsFromTenMillion) {
    struct Case {
        std::int32_t value;
        const char* text;
    };
    // From ten million up the rest is cut off, not rounded, so 12,999,999 gives 12M, and the count
    // of millions is itself grouped: 2,147,483,647 gives 2,147M. Negative values keep all their
    // digits at any size. The smallest int is included because its positive counterpart does not
    // fit in 32 bits.
    const Case cases[] = {
        {0, "0"},
        {-5, "-5"},
        {999, "999"},
        {1000, "1,000"},
        {9'999'999, "9,999,999"},
        {10'000'000, "10M"},
        {12'999'999, "12M"},
        {std::numeric_limits<std::int32_t>::max(), "2,147M"},
        {-20'000'000, "-20,000,000"},
        {std::numeric_limits<std::int32_t>::min(), "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::FormatNumber(c.value), c.text) << c.value;
    }
}

TEST(UtilsTest, ColorToHexClampsAndTruncatesChannels) {
    // The channels appear as red, green, blue, alpha, two digits each. A half gives 127.5, cut to
    // 127, which is 7F.
    EXPECT_EQ(Utils::ColorToHex(Color(1.0f, 0.0f, 0.5f, 1.0f)), "FF007FFF");
    // 0.999 gives 254.745, cut to 254 or FE, while 2 and -1 are first clamped to FF and 00.
    EXPECT_EQ(Utils::ColorToHex(Color(2.0f, -1.0f, 0.999f, 0.0f)), "FF00FE00");
}

TEST(UtilsTest, EasedInterpolationsClampTAndHitTheirEnds) {
    using Lerp = float (*)(float, float, float);
    // The shared signature lets one loop check the common contract: a factor below 0 gives the
    // start and one above 1 gives the end.
    const Lerp lerps[] = {Utils::CurveLerp, Utils::EaseInLerp, Utils::SmoothStepLerp,
                          Utils::SmootherStepLerp};
    for (Lerp lerp : lerps) {
        EXPECT_FLOAT_EQ(lerp(2.0f, 6.0f, -1.0f), 2.0f);
        EXPECT_FLOAT_EQ(lerp(2.0f, 6.0f, 0.0f), 2.0f);
        EXPECT_FLOAT_EQ(lerp(2.0f, 6.0f, 1.0f), 6.0f);
        EXPECT_FLOAT_EQ(lerp(2.0f, 6.0f, 2.0f), 6.0f);
    }
    // A quarter of a sine wave: the factor 0.5 becomes sin(45 degrees), about 0.707. The ease-in
    // on the next line mirrors it with 1 - cos, about 0.293.
    EXPECT_NEAR(Utils::CurveLerp(0.0f, 1.0f, 0.5f), std::sin(M_PI / 4), 1e-6);
    EXPECT_NEAR(Utils::EaseInLerp(0.0f, 1.0f, 0.5f), 1 - std::cos(M_PI / 4), 1e-6);
    // 3t² - 2t³ at t = 0.25 is 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(Utils::SmoothStepLerp(0.0f, 1.0f, 0.25f), 0.15625f);
    // 6t⁵ - 15t⁴ + 10t³ at t = 0.25 is 0.005859375 - 0.05859375 + 0.15625.
    EXPECT_FLOAT_EQ(Utils::SmootherStepLerp(0.0f, 1.0f, 0.25f), 0.103515625f);
}

TEST(UtilsTest, SmoothReturnsTheMidpointOfNewAndOldState) {
    float state = 10.0f;
    // The state is updated in place by a tenth of the distance, 10 + 0.1 * (20 - 10) = 11, and the
    // result is the mean of 10 and 11.
    EXPECT_FLOAT_EQ(Utils::Smooth(20.0f, state), 10.5f);  // new state 11
    EXPECT_FLOAT_EQ(state, 11.0f);
}

TEST(UtilsTest, ColourAndVectorArithmetic) {
    // The amount is added before clamping: 0.9 becomes 1.1 and then 1, -0.5 becomes -0.3 and then
    // 0. Alpha is left alone.
    const Color c = Utils::Brighten(Color(0.9f, 0.2f, -0.5f, 0.3f), 0.2f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 0.3f);
    EXPECT_FLOAT_EQ(Utils::WithAlpha(Color(1, 1, 1, 1), 0.25f).a, 0.25f);
    const auto v = Utils::AddVector2({1, 2, 3}, {10, 20});
    EXPECT_FLOAT_EQ(v.z, 3.0f);
    EXPECT_FLOAT_EQ(v.y, 22.0f);
    // Here z is neither added nor kept but replaced by the last argument.
    EXPECT_FLOAT_EQ(Utils::AddVectors2DWithZ({1, 2}, {3, 4}, -7).z, -7.0f);
}

TEST(UtilsTest, ParseFloatIsLenientAboutFormButNotAboutContent) {
    struct Case {
        const char* text;
        float expected;
    };
    // A lone comma counts as the decimal mark, but a comma together with a point is refused. A
    // trailing minus or parentheses make the number negative. Trailing text, an exponent without
    // digits and a value beyond float's range, such as 1e40, give the fallback. So does "inf",
    // although the full spelling of infinity is accepted below.
    const Case cases[] = {
        {"1.5", 1.5f},   {"1,5", 1.5f},    {"  -2.25 ", -2.25f}, {"+3", 3.0f},  {"4-", -4.0f},
        {"(6)", -6.0f},  {"1e3", 1000.0f}, {"2.5E-1", 0.25f},    {".5", 0.5f},  {"1,234.5", 99.0f},
        {"abc", 99.0f},  {"", 99.0f},      {"inf", 99.0f},       {"1e", 99.0f}, {"--1", 99.0f},
        {"1e40", 99.0f}, {"12px", 99.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Utils::ParseFloat(c.text, 99.0f), c.expected) << c.text;
    }
    EXPECT_TRUE(std::isinf(Utils::ParseFloat("-Infinity", 0.0f)));
    EXPECT_TRUE(std::isnan(Utils::ParseFloat("NaN", 0.0f)));
}

TEST(UtilsTest, ParseIntTakesOnlyWholeDecimalInts) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // The rows just beyond the 32-bit limits must give the fallback and not a wrapped value. "1.0"
    // is refused even though its value is whole.
    const Case cases[] = {
        {"42", 42},         {" -7 ", -7},        {"+8", 8},   {"2147483647", 2147483647},
        {"2147483648", -1}, {"-2147483649", -1}, {"4x2", -1}, {"1.0", -1},
        {"", -1},           {"+-1", -1},         {"+", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::ParseInt(c.text, -1), c.expected) << c.text;
    }
}

TEST(UtilsTest, ClampAndPickOneOfTwo) {
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1, 0, 3), 0);
    // Any ordered type will do; strings compare alphabetically, so "m" lies above "k" and is cut
    // to it.
    EXPECT_EQ(Clamp(std::string("m"), std::string("a"), std::string("k")), "k");
    // The selector splits at 0.5, which itself belongs to the second value. Selectors outside 0 to
    // 1 fall to the nearer side.
    EXPECT_EQ(PickOneOfTwo(1, 2, 0.49f), 1);
    EXPECT_EQ(PickOneOfTwo(1, 2, 0.5f), 2);
    EXPECT_EQ(PickOneOfTwo(1, 2, -3.0f), 1);
    EXPECT_EQ(PickOneOfTwo(1, 2, 7.0f), 2);
}

TEST(UtilsTest, ShuffleOfShortListsDrawsNothing) {
    // A copy, so both generators start from the same state. Had Shuffle drawn a number, the shared
    // one would be a step ahead and the next values would differ.
    engine::Random before = Utils::SharedRandom();
    std::vector<int> empty;
    std::vector<int> one{7};
    Shuffle(empty);
    Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(Utils::SharedRandom().Next(), before.Next());
}

TEST(UtilsTest, ShuffleGivesEveryOrderAboutEquallyOften) {
    std::map<std::vector<int>, int> seen;
    // Three elements have 6 orders, so each is expected about 1000 times in 6000 runs. The
    // standard deviation is about 29, which puts the limits of 800 and 1200 nearly seven
    // deviations away and makes a chance failure very unlikely.
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> list{1, 2, 3};
        Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
}

TEST(UtilsTest, ParseVersionPassesTheVersionParseThrough) {
    EXPECT_EQ(Utils::ParseVersion("1.2.3").ToString(), "1.2.3");
    EXPECT_ANY_THROW(Utils::ParseVersion("1"));
    EXPECT_ANY_THROW(Utils::ParseVersion("1.x"));
}

TEST(UnixTimeTest, CountsWholeSecondsFromTheEpochInUtc) {
    using engine::DateTime;
    using engine::DateTimeKind;
    struct Case {
        DateTime time;
        std::uint64_t seconds;
    };
    // Times before 1970 give 0, since the unsigned result can't hold a negative count.
    // Milliseconds are dropped, and the last row is the final second of the year 9999.
    const Case cases[] = {
        {DateTime(1970, 1, 1, 0, 0, 1, DateTimeKind::Utc), 1},
        {DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc), 0},
        {DateTime(1969, 12, 31, 23, 59, 59, DateTimeKind::Utc), 0},
        {DateTime(1, 1, 1, 0, 0, 0, DateTimeKind::Utc), 0},
        {DateTime(2001, 9, 9, 1, 46, 40, 999, DateTimeKind::Utc), 1000000000},
        {DateTime::SpecifyKind(DateTime::MaxValue, DateTimeKind::Utc), 253402300799},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnixTime::ToSeconds(c.time), c.seconds) << c.time.Ticks();
    }
    // Compared with the explicit conversion and not with a fixed number, so the result does not
    // depend on the machine's time zone.
    const DateTime local(2020, 6, 1, 12, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(UnixTime::ToSeconds(local), UnixTime::ToSeconds(local.ToUniversalTime()));
}

}  // namespace
}  // namespace orvo
