/*
 * Exercises helpers that work on transforms, on plain containers and on level grids. The transform
 * tests place probe objects at chosen points and read back an order or a position. The container
 * test predicts a random pick with a second generator of the same seed. The grid test copies
 * blocks out of a room whose cells hold their own coordinates, so a wrong offset shows in the
 * copied values and not only in their place.
 */
#include "game/data/GameHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/level/MazeCell.h"
#include "tests/support/EngineTest.h"

namespace game {

// Supplies the number of values that EnumValues needs for this enum. It stands in namespace game
// and not in the unnamed namespace, since a specialization has to be declared in a namespace that
// encloses its template, and it has to come before the first use.
template <>
struct EnumCount<MazeRoomKind> {
    static constexpr std::int32_t value = 16;
};

namespace {

class GameHelpersTest : public engine::EngineTest {
  protected:
    // A new object is made on each call, so two probes with equal coordinates can still be told
    // apart by address.
    engine::Transform& At(float x, float y, float z) {
        engine::GameObject* object = engine::GameObject::Create("probe");
        object->transform().SetPosition({x, y, z});
        return object->transform();
    }
};

TEST_F(GameHelpersTest, DistanceOrderIgnoresDepth) {
    const CompareByDistance compare({0.0f, 0.0f, 0.0f});
    // In the plane, near and deep are both at distance 5 (3, 4) and far is at 10 (6, 8). The 100
    // units of depth must not count, or deep would come last.
    engine::Transform& near = At(3.0f, 4.0f, 0.0f);
    engine::Transform& deep = At(3.0f, 4.0f, 100.0f);
    engine::Transform& far = At(-6.0f, 8.0f, 0.0f);
    EXPECT_EQ(compare.Compare(near, deep), 0);
    EXPECT_EQ(compare.Compare(near, far), -1);
    EXPECT_EQ(compare.Compare(far, near), 1);
    // Every comparison with NaN is false, so neither side is nearer and the result is 0.
    engine::Transform& lost = At(std::nanf(""), 0.0f, 0.0f);
    EXPECT_EQ(compare.Compare(lost, near), 0);

    std::vector<engine::Transform*> list = {&far, &lost, &near, &At(1.0f, 0.0f, 5.0f)};
    GameUtils::SortByDistance(list, {0.0f, 0.0f, 0.0f});
    std::vector<engine::Transform*> ordinary;
    // The NaN entry compares equal to everything, so its place after sorting is not fixed. It is
    // left out, and the other three must still be in the order 1, 5, 10.
    for (engine::Transform* t : list)
        if (t != &lost) ordinary.push_back(t);
    ASSERT_EQ(ordinary.size(), 3u);
    EXPECT_EQ(ordinary[0]->position().x, 1.0f);
    EXPECT_EQ(ordinary[1], &near);
    EXPECT_EQ(ordinary[2], &far);
}

TEST_F(GameHelpersTest, CoordinateSettersReplaceOneCoordinate) {
    engine::Transform& parent = At(10.0f, 20.0f, 30.0f);
    engine::Transform& child = At(0.0f, 0.0f, 0.0f);
    child.SetParent(&parent);
    child.SetLocalPosition({1.0f, 2.0f, 3.0f});
    GameUtils::SetLocalX(child, 5.0f);
    GameUtils::SetLocalY(child, 6.0f);
    GameUtils::SetLocalZ(child, 7.0f);
    EXPECT_EQ(child.localPosition(), (engine::Vector3{5.0f, 6.0f, 7.0f}));
    // World y and z keep what parent and local offset add up to: 20 + 6 = 26 and 30 + 7 = 37.
    GameUtils::SetWorldX(child, 100.0f);
    EXPECT_EQ(child.position(), (engine::Vector3{100.0f, 26.0f, 37.0f}));
    GameUtils::SetWorldY(child, 200.0f);
    GameUtils::SetWorldZ(child, 300.0f);
    EXPECT_EQ(child.position(), (engine::Vector3{100.0f, 200.0f, 300.0f}));
    GameUtils::SetWorldXY(child, -1.0f, -2.0f);
    EXPECT_EQ(child.position(), (engine::Vector3{-1.0f, -2.0f, 300.0f}));
}

TEST(GameHelpersCollectionTest, AddIfMissingRandomElementGatherAndEnumValues) {
    std::vector<int> items;
    EXPECT_TRUE(AddIfMissing(items, 4));
    EXPECT_FALSE(AddIfMissing(items, 4));
    EXPECT_EQ(items, std::vector<int>{4});

    // The shared generator gets a known seed, so an equal generator drawing once from 0 to 3 names
    // the expected index.
    GameUtils::SharedRandom() = engine::Random(3);
    const std::vector<int> list = {10, 20, 30, 40};
    engine::Random same(3);
    EXPECT_EQ(RandomElement(list), list[static_cast<std::size_t>(same.Next(0, 4))]);
    EXPECT_THROW(RandomElement(std::vector<int>{}), engine::IndexOutOfRangeException);

    // A std::list has no index access, so this covers input that can only be walked; its order is
    // kept.
    EXPECT_EQ(GatherSequence(std::list<int>{3, 1, 2}), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(GatherSequence(std::set<int>{}).empty());

    const auto kinds = EnumValues<MazeRoomKind>();
    ASSERT_EQ(kinds.size(), 16u);
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(kinds[i]), i);
}

TEST(GameHelpersGridTest, CopiesRoomsIntoTheLevelGrids) {
    LevelState level;
    level.mazeSettings.roomWidth = 12;
    level.mazeSettings.roomHeight = 12;
    CellGrid<TileVariant> room(12, 12);
    // Each cell holds its own column and row, which tells where a copied value came from.
    for (std::int32_t c = 0; c < 12; ++c)
        for (std::int32_t r = 0; r < 12; ++r)
            room.At(c, r) = TileVariant{c, r, true};

    // d = 3, (24, 12): source [0..3] x [0..3] to destination [8..11] x [4..7].
    CellGrid<TileVariant> coarse(12, 8);
    // The placement and the room are both divided by 3: 24 / 3 = 8 columns, 12 / 3 = 4 rows, and a
    // block of 12 / 3 = 4 cells a side.
    CopyGridBlock(level, coarse, room, 24, 12, 3);
    for (std::int32_t c = 0; c < 12; ++c)
        for (std::int32_t r = 0; r < 8; ++r) {
            const bool inside = c >= 8 && r >= 4;
            EXPECT_EQ(coarse.At(c, r), inside ? (TileVariant{c - 8, r - 4, true}) : TileVariant{})
                << c << ", " << r;
        }

    // d = 2, level 36 x 24, (12, 0): source columns and rows 6..11 to columns 24..29, rows 12..17.
    level.definition.width = 36;
    level.definition.height = 24;
    CellGrid<TileVariant> middle(54, 36);
    CopyGridMiddleBlock(level, middle, room, 12, 0, 2);
    std::int32_t copied = 0;
    for (std::int32_t c = 0; c < 54; ++c)
        for (std::int32_t r = 0; r < 36; ++r) {
            // Room cell (6, 6) lands at (24, 12), a shift of 18 columns and 6 rows, which the
            // expected value takes off again.
            const bool inside = c >= 24 && c <= 29 && r >= 12 && r <= 17;
            copied += inside;
            EXPECT_EQ(middle.At(c, r), inside ? (TileVariant{c - 18, r - 6, true}) : TileVariant{});
        }
    EXPECT_EQ(copied, 36);

    // A placement outside the destination fails with the grid's out-of-range error.
    CellGrid<TileVariant> small(4, 4);
    // 12 / 3 = 4 is one past the last column of a grid with 4 columns.
    EXPECT_THROW(CopyGridBlock(level, small, room, 12, 0, 3), engine::IndexOutOfRangeException);
}

}  // namespace
}  // namespace game
