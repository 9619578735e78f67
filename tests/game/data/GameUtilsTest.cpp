/*
 * Pins the orders MakeOrder gives for a count and a mode, and the exact draws Shuffle takes from
 * the shared generator, which is seeded first so that they can be replayed.
 */
#include "game/data/GameUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace game {
namespace {

TEST(GameUtilsTest, MakeOrderFollowsItsMode) {
    struct Row {
        std::int32_t count, mode;
        std::vector<std::int32_t> order;
    };
    // Mode 3 starts at the middle and wraps: for 5 entries 5 / 2 = 2 comes first. Mode 4 reverses
    // each half on its own: 1, 0 and then 4, 3, 2. Modes 9 and -1 fall back to ascending order,
    // and a count of zero or less gives an empty list.
    const Row rows[] = {
        {5, 0, {0, 1, 2, 3, 4}},
        {5, 1, {4, 3, 2, 1, 0}},
        {5, 3, {2, 3, 4, 0, 1}},
        {5, 4, {1, 0, 4, 3, 2}},
        {4, 3, {2, 3, 0, 1}},
        {4, 4, {1, 0, 3, 2}},
        {1, 3, {0}},
        {1, 4, {0}},
        {3, 9, {0, 1, 2}},
        {3, -1, {0, 1, 2}},
        {0, 0, {}},
        {-3, 2, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GameUtils::MakeOrder(row.count, row.mode), row.order)
            << row.count << " mode " << row.mode;
}

TEST(GameUtilsTest, ShuffleDrawsOncePerEntryOverTheWholeList) {
    GameUtils::SharedRandom() = engine::Random(17);
    std::vector<std::int32_t> list = {0, 1, 2, 3, 4, 5};
    GameUtils::Shuffle(list);

    // The same draws by hand: partner j over the whole list for each i in turn.
    engine::Random random(17);
    std::vector<std::int32_t> expected = {0, 1, 2, 3, 4, 5};
    for (std::int32_t i = 0; i < 6; ++i)
        std::swap(expected[i], expected[random.Next(0, 6)]);
    EXPECT_EQ(list, expected);
    // Both generators are at the same place afterwards: one draw per entry.
    EXPECT_EQ(GameUtils::SharedRandom().Next(), random.Next());

    // Mode 2 is the shuffled order; sorting it must give back 0 to 49, so no entry is lost or
    // doubled.
    std::vector<std::int32_t> shuffled = GameUtils::MakeOrder(50, 2);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, GameUtils::MakeOrder(50, 0));

    std::vector<std::int32_t> empty;
    GameUtils::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace game
