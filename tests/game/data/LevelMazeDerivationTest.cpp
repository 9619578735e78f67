/*
 * Checks what the level reader derives for a maze stage beyond the values in its document: drawn
 * sizes and positions, entry side, start room, exit room, and the level size that follows from
 * them. Each test reads a small maze document into a LevelState and inspects the settings and the
 * generated maze. Two inputs live outside the document: the shared random generator, seeded before
 * each read whose draws matter, and the last exit side, which stays in the state from one stage to
 * the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/data/GameUtils.h"
#include "game/data/LevelReader.h"

namespace game {
namespace {

// Kind 6 makes the stage a maze, and it comes before the settings under test.
std::string MazeDoc(const std::string& settings) {
    return "<level><kind value=\"6\"/>" + settings + "</level>";
}

void ReadInto(LevelState& state, const std::string& document) {
    const auto result = LevelReader::ReadLevelConfig(state, document, "maze");
    ASSERT_TRUE(result.ok) << result.error;
}

// A column count of -1 is drawn from 3 to 6, and the rows are 24 divided by it in whole numbers: 4
// columns give 6 rows, 5 give 4. The width follows the given room width of 10, the height the
// default room height of 12.
TEST(LevelMazeDerivationTest, RandomColumnsGiveTwentyFourRoomsWorthOfRows) {
    std::set<std::int32_t> seen;
    for (std::int32_t seed = 0; seed < 200; ++seed) {
        GameUtils::SharedRandom() = engine::Random(seed);
        LevelState state;
        ReadInto(state, MazeDoc(R"(<mazeColumns value="-1"/><mazeRoomWidth value="10"/>)"));
        const MazeSettings& m = state.mazeSettings;
        ASSERT_GE(m.columns, 3);
        ASSERT_LE(m.columns, 6);
        EXPECT_EQ(m.rows, 24 / m.columns);
        EXPECT_EQ(state.maze->GetColumns(), m.columns);
        EXPECT_EQ(state.definition.width, m.columns * 10);
        EXPECT_EQ(state.definition.height, m.rows * 12);
        seen.insert(m.columns);
    }
    // Over 200 seeds each of the four counts 3, 4, 5 and 6 has to turn up, so the range is neither
    // narrower nor wider.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(LevelMazeDerivationTest, EntrySideFollowsTheLastExitOrIsDrawn) {
    // A maze after one left on the right enters on the left, whatever the document says.
    LevelState state;
    state.lastExitSide = 1;
    ReadInto(state, MazeDoc(R"(<mazeEntrySide value="3"/><mazeExitSide value="1"/>)"));
    EXPECT_EQ(state.mazeSettings.entrySide, 0);
    EXPECT_EQ(state.lastExitSide, 1);

    struct Row {
        std::int32_t exitSide;
        std::set<std::int32_t> entries;
    };
    // Entry side 4 asks for a draw that depends on the exit side: with exit 0 the entry is 1, with
    // exit 1 it is 0 or 2. Comparing whole sets shows that each allowed side occurs and no other
    // does.
    for (const Row& row : {Row{0, {1}}, Row{1, {0, 2}}}) {
        std::set<std::int32_t> seen;
        for (std::int32_t seed = 0; seed < 100; ++seed) {
            GameUtils::SharedRandom() = engine::Random(seed);
            // A new state for each seed, since an exit side left by an earlier maze would replace
            // the draw.
            LevelState fresh;
            ReadInto(
                fresh,
                MazeDoc(
                    R"(<mazeEntrySide value="4"/><mazeEntryPosition value="0"/><mazeExitSide value=")" +
                    std::to_string(row.exitSide) + R"("/>)"));
            seen.insert(fresh.mazeSettings.entrySide);
        }
        EXPECT_EQ(seen, row.entries) << "exit side " << row.exitSide;
    }
}

// The side fixes one coordinate and the position gives the other: side 0 is column 0, side 1 the
// last column, side 2 the last row and side 3 row 0. So side 1 with position 3 starts at (4, 3).
// Side 7 is none of these and starts at (0, 0).
TEST(LevelMazeDerivationTest, StartRoomByEntrySideAndRandomPositions) {
    struct Row {
        std::int32_t side, position, column, row;
    };
    // 5 columns x 4 rows.
    for (const Row& r :
         {Row{0, 2, 0, 2}, Row{1, 3, 4, 3}, Row{2, 1, 1, 3}, Row{3, 4, 4, 0}, Row{7, 2, 0, 0}}) {
        LevelState state;
        ReadInto(state, MazeDoc(R"(<mazeRows value="4"/><mazeEntrySide value=")" +
                                std::to_string(r.side) + R"("/><mazeEntryPosition value=")" +
                                std::to_string(r.position) + R"("/>)"));
        EXPECT_EQ(state.maze->GetStartCell(), state.maze->GetCell(r.column, r.row))
            << "side " << r.side;
    }
    // A negative position is drawn, and its range depends on the side: 5 columns along the top, 4
    // rows along the left.
    for (std::int32_t seed = 0; seed < 50; ++seed) {
        GameUtils::SharedRandom() = engine::Random(seed);
        LevelState state;
        ReadInto(
            state,
            MazeDoc(
                R"(<mazeRows value="4"/><mazeEntrySide value="2"/><mazeEntryPosition value="-1"/>
                                    <mazeExitSide value="0"/><mazeExitPosition value="-2"/>)"));
        const MazeSettings& m = state.mazeSettings;
        ASSERT_GE(m.entryPosition, 0);
        ASSERT_LT(m.entryPosition, 5);  // a column on the top side
        EXPECT_EQ(state.maze->GetStartCell(), state.maze->GetCell(m.entryPosition, 3));
        ASSERT_GE(m.exitPosition, 0);
        ASSERT_LT(m.exitPosition, 4);  // a row on the left side
    }
}

// Exit side 4 lets the maze choose the exit. The test repeats the search by hand and compares
// rooms by address, so ties must be broken the same way too.
TEST(LevelMazeDerivationTest, ExitIsTheFarthestBorderRoom) {
    for (std::int32_t seed = 0; seed < 200; ++seed) {
        GameUtils::SharedRandom() = engine::Random(seed);
        LevelState state;
        ReadInto(
            state,
            MazeDoc(R"(<mazeColumns value="4"/><mazeRows value="4"/><mazeExitSide value="4"/>)"));
        const MazeGenerator& maze = *state.maze;
        const MazeCell* exit = maze.GetExitCell();
        ASSERT_NE(exit, nullptr);
        // No searched border room is farther; the first of equal rooms wins.
        std::vector<const MazeCell*> searched;
        // The order of the search matters, since the first of equally far rooms is taken: the
        // bottom row from left to right, then rows 1 and 2, left before right. The top row is not
        // searched.
        for (std::int32_t c = 0; c < 4; ++c)
            searched.push_back(maze.GetCell(c, 0));
        for (std::int32_t r = 1; r <= 2; ++r) {
            searched.push_back(maze.GetCell(0, r));
            searched.push_back(maze.GetCell(3, r));
        }
        const MazeCell* first = nullptr;
        for (const MazeCell* cell : searched)
            if (first == nullptr || cell->GetDistance() > first->GetDistance()) first = cell;
        EXPECT_EQ(exit, first);
        const MazeSettings& m = state.mazeSettings;
        // The column is tested before the row, so the corner (0, 0) counts as left and (3, 0) as
        // right, not as bottom.
        if (exit->GetColumn() == 0) {
            EXPECT_EQ(m.exitSide, 0);
            EXPECT_EQ(m.exitPosition, exit->GetRow());
        } else if (exit->GetColumn() == 3) {
            EXPECT_EQ(m.exitSide, 1);
            EXPECT_EQ(m.exitPosition, exit->GetRow());
        } else {
            EXPECT_EQ(m.exitSide, 3);
            EXPECT_EQ(m.exitPosition, exit->GetColumn());
        }
        EXPECT_EQ(state.lastExitSide, m.exitSide);
        EXPECT_FALSE(exit->Room().onMainPath);
        // The main path ends at the room before the exit. An exit without a parent has no such
        // room to check.
        EXPECT_TRUE(exit->GetParent() == nullptr || exit->GetParent()->Room().onMainPath);
    }
}

TEST(LevelMazeDerivationTest, ReloadKeepsTheMazeAndAnotherKindDropsIt) {
    LevelState state;
    ReadInto(state, MazeDoc(R"(<mazeColumns value="4"/><mazeRows value="3"/>)"));
    // Kept as an address, so the check after the second read shows that the maze was not built
    // again, even with equal settings.
    const MazeGenerator* maze = state.maze.get();
    // The same stage again, its document now saying otherwise: maze and settings stay.
    ReadInto(state, MazeDoc(R"(<mazeColumns value="6"/><mazeRows value="6"/><width value="3"/>)"));
    EXPECT_EQ(state.maze.get(), maze);
    EXPECT_EQ(state.mazeSettings.columns, 4);
    EXPECT_EQ(state.definition.width, 48);
    EXPECT_EQ(state.definition.height, 36);

    // A stage of another kind frees the maze but not the last exit side, which still decides the
    // entry of the maze read after it.
    ReadInto(state, "<level><kind value=\"2\"/></level>");
    EXPECT_EQ(state.maze, nullptr);
    ReadInto(state,
             MazeDoc(R"(<mazeColumns value="6"/><mazeRows value="2"/><mazeEntrySide value="1"/>)"));
    ASSERT_NE(state.maze, nullptr);
    EXPECT_EQ(state.maze->GetColumns(), 6);
    EXPECT_EQ(state.mazeSettings.entrySide, 0);  // opposite the last exit, on the right
}

// Sides pair up as 0 with 1 and 2 with 3; for any other side the second argument comes back.
TEST(LevelMazeDerivationTest, OppositeSide) {
    EXPECT_EQ(LevelReader::OppositeSide(0, 9), 1);
    EXPECT_EQ(LevelReader::OppositeSide(1, 9), 0);
    EXPECT_EQ(LevelReader::OppositeSide(2, 9), 3);
    EXPECT_EQ(LevelReader::OppositeSide(3, 9), 2);
    EXPECT_EQ(LevelReader::OppositeSide(4, 9), 9);
    EXPECT_EQ(LevelReader::OppositeSide(-1, 7), 7);
}

}  // namespace
}  // namespace game
