/*
 * Checks that Random gives a fixed sequence for a given seed, stays inside the bounds asked for
 * and refuses bad ones. Instances carry their own state, but the default seed and the sequence
 * behind the static Range functions are shared by the whole process. Tests that set the default
 * seed therefore clear it again before they end, so that it does not reach later tests.
 */
#include "engine/util/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>
#include <vector>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

TEST(RandomTest, SeedZeroGivesTheOriginalSequence) {
    Random random(0);
    const std::int32_t expected[] = {1559595546, 1755192844, 1649316166, 1198642031, 442452829,
                                     1200195957, 1945678308, 949569752,  2099272109, 587775847};
    for (std::int32_t value : expected)
        EXPECT_EQ(random.Next(), value);
    // Every temporary starts the sequence afresh, so these three lines all use the first sample:
    // 1559595546 / 2147483647 = 0.7262...
    EXPECT_DOUBLE_EQ(Random(0).NextDouble(), 0.7262432699679598);
    // Next(max) scales the same sample: 0.726... * 100.
    EXPECT_EQ(Random(0).Next(100), 72);
    // The range is 10 wide, so the result is 10 plus the whole part of 7.26.
    EXPECT_EQ(Random(0).Next(10, 20), 17);
}

TEST(RandomTest, SeedsReplayAndDiffer) {
    const std::int32_t seeds[] = {1, -1, 42, std::numeric_limits<std::int32_t>::max(),
                                  std::numeric_limits<std::int32_t>::min()};
    std::set<std::int32_t> firsts;
    for (std::int32_t seed : seeds) {
        Random a(seed), b(seed);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(a.Next(), b.Next()) << seed;
        firsts.insert(Random(seed).Next());
    }
    // A negative seed is its absolute value, and the minimum int counts as the maximum, as in
    // the original.
    EXPECT_EQ(Random(-1).Next(), Random(1).Next());
    EXPECT_EQ(Random(std::numeric_limits<std::int32_t>::min()).Next(),
              Random(std::numeric_limits<std::int32_t>::max()).Next());
    // Five seeds give three first values: 1 and -1 share one, the two extremes share another, and
    // 42 has its own.
    EXPECT_EQ(firsts.size(), 3u);
}

TEST(RandomTest, RangesHoldAndBadBoundsThrow) {
    Random random(7);
    for (int i = 0; i < 10000; ++i) {
        const std::int32_t n = random.Next(5);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        const std::int32_t m = random.Next(-3, 3);
        ASSERT_GE(m, -3);
        ASSERT_LT(m, 3);
        // The width of this range is 2^32 - 1, which does not fit in an int32, so the span has to
        // be worked out in a wider type.
        const std::int32_t wide = random.Next(std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max());
        ASSERT_LT(wide, std::numeric_limits<std::int32_t>::max());
        const double d = random.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // An empty range is allowed and gives its lower end. Only a negative maximum or reversed
    // bounds throw.
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(4, 4), 4);
    EXPECT_THROW(random.Next(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(random.Next(2, 1), ArgumentOutOfRangeException);
}

TEST(RandomTest, BytesAndDefaultSeed) {
    std::array<std::uint8_t, 64> bytes{};
    Random(3).NextBytes(bytes);
    std::set<std::uint8_t> distinct(bytes.begin(), bytes.end());
    // The seed is fixed, so the outcome is the same on every run. The loose limit only rules out a
    // buffer left mostly unfilled or repeating a few values.
    EXPECT_GT(distinct.size(), 30u);
    std::array<std::uint8_t, 64> again{};
    Random(3).NextBytes(again);
    EXPECT_EQ(bytes, again);

    Random::SetDefaultSeed(99);
    // With a default seed set, every generator built without a seed starts the same sequence.
    EXPECT_EQ(Random().Next(), Random(99).Next());
    Random::SetDefaultSeed(std::nullopt);
    EXPECT_FALSE(Random::DefaultSeed().has_value());
    // Clock-seeded generators made back to back still differ.
    EXPECT_NE(Random().Next(), Random().Next());
}

TEST(RandomTest, SharedRangesFollowTheDefaultSeed) {
    Random::SetDefaultSeed(5);
    std::vector<std::int32_t> ints;
    std::vector<float> floats;
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t n = Random::Range(1, 4);
        ASSERT_GE(n, 1);
        ASSERT_LT(n, 4);
        sawLow = sawLow || n == 1;
        const float f = Random::Range(-2.5f, 2.5f);
        ASSERT_GE(f, -2.5f);
        // The upper end is included for floats but excluded for integers, as the check above
        // shows.
        ASSERT_LE(f, 2.5f);
        ints.push_back(n);
        floats.push_back(f);
    }
    EXPECT_TRUE(sawLow);
    // Setting the seed again starts the shared sequence over.
    Random::SetDefaultSeed(5);
    // The replay makes the int and float calls in the same alternating order as the first loop,
    // since the calls advance a shared sequence.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(Random::Range(1, 4), ints[static_cast<std::size_t>(i)]);
        ASSERT_EQ(Random::Range(-2.5f, 2.5f), floats[static_cast<std::size_t>(i)]);
    }
    // The widest seed range the particle timelines draw stays inside its bounds; empty ranges
    // give their lower end.
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t seed = Random::Range(1, std::numeric_limits<std::int32_t>::max());
        ASSERT_GE(seed, 1);
        ASSERT_LT(seed, std::numeric_limits<std::int32_t>::max());
    }
    EXPECT_EQ(Random::Range(7, 7), 7);
    // Unlike Next(2, 1), which throws, reversed bounds are accepted here and give the first
    // argument.
    EXPECT_EQ(Random::Range(9, 3), 9);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
    Random::SetDefaultSeed(std::nullopt);
}

}  // namespace
}  // namespace engine
