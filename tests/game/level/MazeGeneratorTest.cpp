/*
 * Checks carving, room placement and text output of a grid maze by properties that must hold for
 * whatever maze a seed yields, not against stored mazes. Seed replaces the shared random
 * generator, Generate carves from a start room, and helpers then walk the cells to count reachable
 * rooms and openings and to compare shared walls. Placement comes last, as it needs a carved maze
 * and an exit cell. Rows count upward, so row 0 is the bottom one and the exit corner used for
 * placement is the top right.
 */
#include "game/level/MazeGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "engine/util/Exceptions.h"
#include "game/data/GameUtils.h"

namespace game {
namespace {

void Seed(std::int32_t seed) {
    GameUtils::SharedRandom() = engine::Random(seed);
}

// Rooms reachable from the start through open walls.
std::int32_t CountReachable(const MazeGenerator& maze) {
    std::set<const MazeCell*> seen{maze.GetStartCell()};
    std::queue<const MazeCell*> open;
    open.push(maze.GetStartCell());
    while (!open.empty()) {
        const MazeCell* cell = open.front();
        open.pop();
        for (const MazeCell* next : {cell->GetOpenBelow(), cell->GetOpenAbove(),
                                     cell->GetOpenLeft(), cell->GetOpenRight()}) {
            // insert reports whether the room is new, which puts a room in the queue at most once.
            // The search therefore ends even in a maze with loops.
            if (next != nullptr && seen.insert(next).second) open.push(next);
        }
    }
    return static_cast<std::int32_t>(seen.size());
}

std::int32_t CountOpenings(const MazeGenerator& maze) {
    std::int32_t openings = 0;
    for (std::int32_t c = 0; c < maze.GetColumns(); ++c) {
        for (std::int32_t r = 0; r < maze.GetRows(); ++r) {
            const MazeCell* cell = maze.GetCell(c, r);
            // A passage takes one wall from both rooms it joins and so adds 2 to the total: a
            // carved 2x2 maze has 3 passages and gives 6.
            openings += 4 - cell->WallCount();
        }
    }
    return openings;
}

// A wall open on one side is open on the neighbour's side too, and the border stays closed.
void ExpectWallsAgree(const MazeGenerator& maze) {
    for (std::int32_t c = 0; c < maze.GetColumns(); ++c) {
        for (std::int32_t r = 0; r < maze.GetRows(); ++r) {
            const MazeCell* cell = maze.GetCell(c, r);
            // Below and right cover a shared wall once. Left and above are the same pairs seen
            // from the neighbour, so further down they need just the border check.
            if (const MazeCell* below = cell->GetBelow()) {
                ASSERT_EQ(cell->HasWallBelow(), below->HasWallAbove());
            } else {
                ASSERT_TRUE(cell->HasWallBelow());
            }
            if (const MazeCell* right = cell->GetRight()) {
                ASSERT_EQ(cell->HasWallRight(), right->HasWallLeft());
            } else {
                ASSERT_TRUE(cell->HasWallRight());
            }
            if (cell->GetLeft() == nullptr) {
                ASSERT_TRUE(cell->HasWallLeft());
            }
            if (cell->GetAbove() == nullptr) {
                ASSERT_TRUE(cell->HasWallAbove());
            }
        }
    }
}

TEST(MazeGeneratorTest, EverySeedCarvesAPerfectMazeThatReachesEveryRoom) {
    struct Size {
        std::int32_t columns, rows;
    };
    // Both sides are at least 2 in these sizes. In a grid one room wide, a start in the middle
    // leaves rooms uncarved, as the line test below shows, and these checks would not hold.
    for (const Size size : {Size{2, 2}, Size{5, 5}, Size{3, 8}, Size{6, 4}, Size{12, 3}}) {
        for (std::int32_t seed = 0; seed < 1000; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << size.columns << "x" << size.rows << " seed " << seed);
            Seed(seed);
            MazeGenerator maze(size.columns, size.rows);
            const std::int32_t startColumn = seed % size.columns;
            // Dividing by 7 first keeps row and column from moving in step. With seed % 5 for
            // both, a 5x5 grid would be started on its diagonal alone, while here seed 10 starts
            // at column 0, row 1.
            const std::int32_t startRow = (seed / 7) % size.rows;
            maze.Generate(startColumn, startRow);
            const std::int32_t rooms = size.columns * size.rows;
            ASSERT_EQ(maze.GetStartCell(), maze.GetCell(startColumn, startRow));
            // Full reach alone would allow loops, and the right number of openings alone would
            // allow cut-off rooms. Together they prove a tree: 5x5 has 25 rooms, so 24 passages
            // and 48 openings.
            ASSERT_EQ(CountReachable(maze), rooms);
            // A tree: one passage fewer than rooms, each counted from both sides.
            ASSERT_EQ(CountOpenings(maze), 2 * (rooms - 1));
            ExpectWallsAgree(maze);
            ASSERT_TRUE(maze.GetStack().empty());
            for (std::int32_t c = 0; c < size.columns; ++c) {
                for (std::int32_t r = 0; r < size.rows; ++r) {
                    const MazeCell* cell = maze.GetCell(c, r);
                    ASSERT_TRUE(cell->IsVisited());
                    if (cell == maze.GetStartCell()) {
                        ASSERT_EQ(cell->GetParent(), nullptr);
                        ASSERT_EQ(cell->GetDistance(), 0);
                    } else {
                        ASSERT_NE(cell->GetParent(), nullptr);
                        ASSERT_EQ(cell->GetDistance(), cell->GetParent()->GetDistance() + 1);
                    }
                }
            }
        }
    }
}

TEST(MazeGeneratorTest, TheSameSeedGivesTheSameMaze) {
    auto build = [](std::int32_t seed) {
        // One seed covers both carving and placing, so the calls must keep their order for two
        // builds to be comparable.
        Seed(seed);
        MazeGenerator maze(7, 5);
        maze.Generate(0, 2);
        maze.SetExitCell(maze.GetCell(6, 4));
        MazeSettings settings;
        settings.mainPathCount = 3;
        settings.branchCount = 4;
        settings.timeBonusCount = 5;
        maze.PlaceRooms(settings);
        std::string contents;
        for (std::int32_t c = 0; c < 7; ++c) {
            for (std::int32_t r = 0; r < 5; ++r)
                contents += std::to_string(maze.GetCell(c, r)->Room().content);
        }
        return maze.ToText() + contents;
    };
    EXPECT_EQ(build(41), build(41));
    // Guards against a maze that ignores its seed, which would satisfy the line above.
    EXPECT_NE(build(41), build(42));
}

// From row 3 of 7 the walk can go up or down. Going up carves rows 4, 5 and 6, then it goes back
// down and ends at row 4 without returning to the start, so rows 0 to 2 stay untouched.
TEST(MazeGeneratorTest, ALineCarvedFromItsMiddleCarvesOnlyOneSide) {
    for (std::int32_t seed = 0; seed < 50; ++seed) {
        Seed(seed);
        MazeGenerator maze(1, 7);
        maze.Generate(0, 3);
        const MazeCell* start = maze.GetCell(0, 3);
        // The start is never pushed, so the walk ends once it backtracks to its first room.
        const bool wentUp = !start->HasWallAbove();
        EXPECT_NE(wentUp, !start->HasWallBelow());
        for (std::int32_t r = 0; r < 7; ++r) {
            const MazeCell* cell = maze.GetCell(0, r);
            // After an upward walk, row 5 is on the carved side with distance 2. Row 3 fits
            // neither branch, since it has an open wall but distance 0.
            const bool carvedSide = wentUp ? r > 3 : r < 3;
            if (r == 3) continue;
            if (carvedSide) {
                EXPECT_EQ(cell->GetDistance(), std::abs(r - 3));
            } else {
                EXPECT_EQ(cell->WallCount(), 4) << r;
                EXPECT_EQ(cell->GetDistance(), 0);
                EXPECT_EQ(cell->GetParent(), nullptr);
                EXPECT_FALSE(cell->IsVisited());
            }
        }
    }
}

TEST(MazeGeneratorTest, AOneRoomGridStopsAtOnceWithItsFourWalls) {
    MazeGenerator maze(1, 1);
    maze.Generate(0, 0);
    const MazeCell* cell = maze.GetCell(0, 0);
    EXPECT_EQ(cell->WallCount(), 4);
    EXPECT_EQ(cell->GetPatternIndex(), MazeRoomKind::Closed);
    EXPECT_EQ(maze.Step(*maze.GetCell(0, 0)), nullptr);
}

TEST(MazeGeneratorTest, BacktrackingReturnsTheDeadEndItselfFirst) {
    // Cells made by hand, so the steps can be watched one by one.
    MazeGenerator maze(1, 3);
    MazeCell bottom(maze, 0, 0), middle(maze, 0, 1), top(maze, 0, 2);
    // The first room is marked by hand because the loop marks just the rooms that Step returns.
    // Left unmarked, it would look uncarved when seen from middle.
    bottom.SetVisited(true);
    std::vector<const MazeCell*> steps;
    for (MazeCell* current = &bottom; (current = maze.Step(*current)) != nullptr;) {
        current->SetVisited(true);
        steps.push_back(current);
    }
    // Middle and top are carved and pushed. At the dead end the stack gives back top itself, then
    // middle, and once it is empty the next step returns null. Bottom isn't listed because the
    // start isn't pushed.
    EXPECT_EQ(steps, (std::vector<const MazeCell*>{&middle, &top, &top, &middle}));
    EXPECT_EQ(top.GetDistance(), 2);
    EXPECT_EQ(top.GetParent(), &middle);
    EXPECT_FALSE(bottom.HasWallAbove());
    EXPECT_FALSE(middle.HasWallBelow());
}

TEST(MazeGeneratorTest, PatternIndexFollowsTheStandingWalls) {
    struct Row {
        bool below, above, left, right;
        MazeRoomKind kind;
        std::int32_t index;
    };
    // The 16 rows are the 2^4 combinations of four walls. The index is no bit mask: 0 has no wall,
    // 1 to 4 have one, 5 to 10 two, 11 to 14 three and 15 all four.
    const Row rows[] = {
        {false, false, false, false, MazeRoomKind::Open, 0},
        {true, false, false, false, MazeRoomKind::Below, 1},
        {false, true, false, false, MazeRoomKind::Above, 2},
        {false, false, true, false, MazeRoomKind::Left, 3},
        {false, false, false, true, MazeRoomKind::Right, 4},
        {true, true, false, false, MazeRoomKind::BelowAbove, 5},
        {false, false, true, true, MazeRoomKind::LeftRight, 6},
        {true, false, true, false, MazeRoomKind::BelowLeft, 7},
        {true, false, false, true, MazeRoomKind::BelowRight, 8},
        {false, true, true, false, MazeRoomKind::AboveLeft, 9},
        {false, true, false, true, MazeRoomKind::AboveRight, 10},
        {false, true, true, true, MazeRoomKind::AboveLeftRight, 11},
        {true, false, true, true, MazeRoomKind::BelowLeftRight, 12},
        {true, true, true, false, MazeRoomKind::BelowAboveLeft, 13},
        {true, true, false, true, MazeRoomKind::BelowAboveRight, 14},
        {true, true, true, true, MazeRoomKind::Closed, 15},
    };
    MazeGenerator maze(1, 1);
    MazeCell cell(maze, 0, 0);
    std::set<std::string> names;
    for (const Row& row : rows) {
        // The one cell is reused, so all four walls are set for a row and nothing carries over
        // from the row before.
        cell.SetWallBelow(row.below);
        cell.SetWallAbove(row.above);
        cell.SetWallLeft(row.left);
        cell.SetWallRight(row.right);
        EXPECT_EQ(cell.GetPatternIndex(), row.kind) << row.index;
        EXPECT_EQ(static_cast<std::int32_t>(row.kind), row.index);
        names.insert(ToString(row.kind));
        // Three or four walls make a dead end, none or one a junction. Exactly two, as in a
        // corridor or a corner, is neither.
        EXPECT_EQ(cell.IsDeadEnd(), cell.WallCount() > 2);
        EXPECT_EQ(cell.IsJunction(), cell.WallCount() < 2);
    }
    // The set drops repeats, so two kinds sharing a text would bring the size below 16.
    EXPECT_EQ(names.size(), 16u);
}

struct Placed {
    std::int32_t filled = 0, energy = 0, bonus = 0;
};

// Sets the exit, places the rooms and checks the rules for each kind of content while counting.
// The maze must be generated first, since its cells are null before that. Limits on the counts are
// left to the caller, as they depend on the settings.
Placed PlaceAndCheck(MazeGenerator& maze, const MazeSettings& settings) {
    MazeCell* exit = maze.GetCell(maze.GetColumns() - 1, maze.GetRows() - 1);
    maze.SetExitCell(exit);
    maze.PlaceRooms(settings);
    Placed placed;
    // The route begins at the exit, yet the exit carries no route flag, which is why the energy
    // check below names it separately.
    EXPECT_FALSE(exit->Room().onMainPath);
    for (std::int32_t c = 0; c < maze.GetColumns(); ++c) {
        for (std::int32_t r = 0; r < maze.GetRows(); ++r) {
            const MazeCell* cell = maze.GetCell(c, r);
            const MazeRoom& room = cell->Room();
            switch (room.content) {
                case MazeCell::kContentNone:
                    break;
                case MazeCell::kContentFilled:
                    ++placed.filled;
                    EXPECT_FALSE(cell->IsDeadEnd());
                    break;
                case MazeCell::kContentEnergy:
                    ++placed.energy;
                    EXPECT_TRUE(room.onMainPath || cell == exit);
                    EXPECT_TRUE(cell->HasWallBelow());
                    EXPECT_FALSE(cell->IsDeadEnd());
                    break;
                case MazeCell::kContentTimeBonus:
                    ++placed.bonus;
                    // Unlike the other two contents, a time bonus may stand in a dead end; it just
                    // needs a floor.
                    EXPECT_TRUE(cell->HasWallBelow());
                    break;
                default:
                    ADD_FAILURE() << "content " << room.content << " at " << c << "," << r;
            }
        }
    }
    return placed;
}

TEST(MazeGeneratorTest, RoomsAreFilledAlongTheRouteAndInBranches) {
    for (std::int32_t seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        Seed(seed);
        MazeGenerator maze(6, 6);
        maze.Generate(0, 0);
        // The route from the exit back to the start, flagged on the way.
        const std::vector<MazeCell*> path = MazeGenerator::PathToStart(*maze.GetCell(5, 5));
        ASSERT_EQ(path.back(), maze.GetStartCell());
        // Front is the exit and back the start, so the route has one room more than its distance.
        // Between these corners of a 6x6 grid that is at least 10 steps, so 11 rooms.
        ASSERT_EQ(static_cast<std::int32_t>(path.size()), path.front()->GetDistance() + 1);
        for (std::size_t i = 1; i < path.size(); ++i)
            ASSERT_TRUE(path[i]->Room().onMainPath);

        MazeSettings settings;
        settings.mainPathCount = 2;
        settings.branchCount = 3;
        settings.timeBonusCount = 4;
        const Placed placed = PlaceAndCheck(maze, settings);
        // Upper bounds, because a maze may offer fewer candidates than asked for. Filled rooms
        // come from the route and the branches, hence 2 + 3 = 5.
        EXPECT_LE(placed.filled, 5);
        EXPECT_LE(placed.energy, 2);
        EXPECT_LE(placed.bonus, 4);
        EXPECT_GT(placed.filled + placed.bonus, 0);
    }
}

TEST(MazeGeneratorTest, CountsMarkNothingOrEveryCandidate) {
    Seed(5);
    MazeGenerator none(5, 5);
    none.Generate(2, 2);
    const Placed zero = PlaceAndCheck(none, MazeSettings{});
    EXPECT_EQ(zero.filled + zero.energy + zero.bonus, 0);

    Seed(5);
    MazeGenerator all(5, 5);
    all.Generate(2, 2);
    MazeSettings huge;
    // Far more than the 25 rooms of the grid, so the candidates set the limit and not the count.
    huge.mainPathCount = 1000;
    huge.branchCount = 1000;
    huge.timeBonusCount = 1000;
    const std::vector<MazeCell*> route = MazeGenerator::PathToStart(*all.GetCell(4, 4));
    const Placed placed = PlaceAndCheck(all, huge);
    // The first pass fills every route room that is no dead end, so none is left for energy.
    EXPECT_EQ(placed.energy, 0);
    for (const MazeCell* cell : route) {
        // Rooms inside the route have at least two openings, so just its two ends can be dead ends
        // and be skipped. The exit is the first entry and must be filled too unless it is one.
        if (!cell->IsDeadEnd()) {
            EXPECT_EQ(cell->Room().content, MazeCell::kContentFilled);
        }
    }
    // Every room left empty has no floor: all the others got a time bonus.
    for (std::int32_t c = 0; c < 5; ++c) {
        for (std::int32_t r = 0; r < 5; ++r) {
            const MazeCell* cell = all.GetCell(c, r);
            if (cell->Room().content == MazeCell::kContentNone) {
                EXPECT_FALSE(cell->HasWallBelow()) << c << "," << r;
            }
        }
    }
    EXPECT_GT(placed.filled, 0);
    EXPECT_GT(placed.bonus, 0);
}

TEST(MazeGeneratorTest, RoomsOutsideTheGridRaise) {
    EXPECT_THROW(MazeGenerator(0, 3), engine::ArgumentOutOfRangeException);
    MazeGenerator maze(3, 2);
    EXPECT_EQ(maze.GetCell(1, 1), nullptr);  // no cells before Generate
    EXPECT_THROW(maze.Generate(3, 0), engine::IndexOutOfRangeException);
    maze.Generate(0, 0);
    EXPECT_THROW(maze.GetCell(0, 2), engine::IndexOutOfRangeException);
    EXPECT_THROW(maze.GetCell(-1, 0), engine::IndexOutOfRangeException);
    // FindCell answers null for the same position that makes GetCell raise.
    EXPECT_EQ(maze.FindCell(0, 2), nullptr);
    EXPECT_EQ(maze.GetCell(2, 1)->GetRight(), nullptr);
    EXPECT_EQ(maze.GetCell(2, 1)->GetAbove(), nullptr);
    EXPECT_EQ(maze.GetCell(0, 0)->GetBelow(), nullptr);
    EXPECT_EQ(maze.GetCell(0, 0)->GetLeft(), nullptr);
}

TEST(MazeGeneratorTest, OpenDeadEndsLeavesNoDeadEndAndKeepsTheBorder) {
    Seed(9);
    MazeGenerator maze(6, 5);
    maze.Generate(0, 0);
    maze.OpenDeadEnds();
    ExpectWallsAgree(maze);
    for (std::int32_t c = 0; c < 6; ++c) {
        for (std::int32_t r = 0; r < 5; ++r) {
            const MazeCell* cell = maze.GetCell(c, r);
            // A corner room already has two border walls, so it passes only with both inner walls
            // open. Without dead ends the maze must contain loops and is no longer a tree.
            EXPECT_FALSE(cell->IsDeadEnd()) << c << "," << r;
        }
    }
}

TEST(MazeGeneratorTest, ToTextDrawsEveryRoomTopRowFirst) {
    Seed(3);
    MazeGenerator maze(2, 2);
    maze.Generate(0, 0);
    const std::string text = maze.ToText();
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    ASSERT_EQ(lines.size(), 6u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 6u);
    // The start room (bottom left) shows distance 0 in its centre, on the second line from the
    // bottom.
    EXPECT_EQ(lines[4][1], '0');
    EXPECT_EQ(lines[0], "######");
}

}  // namespace
}  // namespace game
