/*
 * Carves a maze into a grid of rooms, then decides what some of them hold. Generate rebuilds the
 * cells and starts Carve, which repeats Step until it returns null; Step opens walls and links
 * each new room to its parent. PlaceRooms follows those links back from the exit, so SetExitCell
 * has to come between the two, as Generate clears the exit. The cells live in storage_ and the
 * other members point into it, so a new Generate ends the old pointers. Row 0 is the bottom.
 */
#include "game/level/MazeGenerator.h"

#include <algorithm>
#include <cstddef>

#include "engine/util/Exceptions.h"
#include "engine/util/Formatter.h"
#include "game/data/GameUtils.h"

namespace game {
namespace {

constexpr const char* kCornerText = "#";
constexpr const char* kOpenText = " ";

void RemoveIf(std::vector<MazeCell*>& list, bool (*predicate)(const MazeCell&)) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [predicate](const MazeCell* cell) { return predicate(*cell); }),
               list.end());
}

void SetFirst(std::vector<MazeCell*>& list, std::int32_t count, std::int32_t content) {
    // Raised to 0 before the cast, since -1 would become a huge unsigned number and take the whole
    // list. A count of 5 on 3 rooms sets 3.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), list.size());
    for (std::size_t i = 0; i < n; ++i)
        list[i]->Room().content = content;
}

}  // namespace

MazeGenerator::MazeGenerator(std::int32_t columns, std::int32_t rows)
    : rowCount_(rows), columnCount_(columns) {
    if (columns < 1 || rows < 1) {
        throw engine::ArgumentOutOfRangeException(
            engine::Format("MazeGenerator: a maze of {0} x {1} rooms has no room", columns, rows));
    }
    // Null slots let FindCell answer null until Generate creates the cells.
    cells_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), nullptr);
}

MazeCell* MazeGenerator::FindCell(std::int32_t column, std::int32_t row) const {
    if (column < 0 || column >= columnCount_ || row < 0 || row >= rowCount_) return nullptr;
    // Columns lie one after another: with 4 rows, column 2, row 1 is at 2 * 4 + 1 = 9.
    return cells_[static_cast<std::size_t>(column) * static_cast<std::size_t>(rowCount_) +
                  static_cast<std::size_t>(row)];
}

MazeCell* MazeGenerator::GetCell(std::int32_t column, std::int32_t row) const {
    if (column < 0 || column >= columnCount_ || row < 0 || row >= rowCount_) {
        throw engine::IndexOutOfRangeException(
            engine::Format("MazeGenerator: room [{0}, {1}] is outside the {2} x {3} maze", column,
                           row, columnCount_, rowCount_));
    }
    return FindCell(column, row);
}

void MazeGenerator::Generate(std::int32_t startColumn, std::int32_t startRow) {
    GetCell(startColumn, startRow);  // a start outside the grid raises before anything changes
    stack_.clear();
    startCell_ = nullptr;
    exitCell_ = nullptr;
    std::fill(cells_.begin(), cells_.end(), nullptr);
    storage_.clear();
    // Reserved up front: a cell registers its own address in the grid.
    storage_.reserve(cells_.size());
    for (std::int32_t row = 0; row < rowCount_; ++row) {
        for (std::int32_t column = 0; column < columnCount_; ++column)
            storage_.emplace_back(*this, column, row);
    }
    Carve(startColumn, startRow);
}

void MazeGenerator::Carve(std::int32_t column, std::int32_t row) {
    MazeCell* start = GetCell(column, row);
    if (start == nullptr) {
        throw engine::InvalidOperationException("MazeGenerator: Carve before Generate");
    }
    startCell_ = start;
    stack_.clear();
    // Marked before the first step so that no step enters the start; its parent stays null, which
    // ends PathToStart.
    start->SetVisited(true);
    MazeCell* current = start;
    while ((current = Step(*current)) != nullptr)
        current->SetVisited(true);
    stack_.clear();
}

// Leaves marking the returned room as visited to Carve; without that a later draw could enter the
// room again.
MazeCell* MazeGenerator::Step(MazeCell& cell) {
    MazeCell* next = cell.RandomUnvisitedNeighbour();
    if (next != nullptr) {
        stack_.push_back(next);
        next->SetDistance(cell.GetDistance() + 1);
        next->SetParent(&cell);
        // The shared wall, tested in the order below, above, right, left.
        if (next->GetRow() < cell.GetRow()) {
            // Each room holds its own flag for the shared wall, so both are cleared together.
            cell.SetWallBelow(false);
            next->SetWallAbove(false);
        } else if (next->GetRow() > cell.GetRow()) {
            cell.SetWallAbove(false);
            next->SetWallBelow(false);
        } else if (next->GetColumn() > cell.GetColumn()) {
            cell.SetWallRight(false);
            next->SetWallLeft(false);
        } else {
            cell.SetWallLeft(false);
            next->SetWallRight(false);
        }
        return next;
    }
    if (stack_.empty()) return nullptr;
    // The first pop after a dead end returns the dead end itself.
    MazeCell* top = stack_.back();
    // Carve steps again from the popped room, so a side branch can start there. With rooms 1, 2
    // and 3 entered and 3 blocked, the pops give 3, then 2.
    stack_.pop_back();
    return top;
}

// The order counts: PathToStart flags the main route first so that DeadEndBranch knows where to
// stop, and the time bonuses come last because they take rooms that are still empty.
void MazeGenerator::PlaceRooms(const MazeSettings& settings) {
    if (exitCell_ == nullptr) {
        throw engine::InvalidOperationException("MazeGenerator: PlaceRooms without an exit room");
    }
    MarkCells(PathToStart(*exitCell_), settings.mainPathCount, true);
    std::vector<MazeCell*> branches;
    for (std::int32_t column = 0; column < columnCount_; ++column) {
        for (std::int32_t row = 0; row < rowCount_; ++row) {
            MazeCell* cell = FindCell(column, row);
            if (cell != nullptr && cell->WallCount() > 2) {
                const std::vector<MazeCell*> branch = DeadEndBranch(*cell);
                branches.insert(branches.end(), branch.begin(), branch.end());
            }
        }
    }
    MarkCells(std::move(branches), settings.branchCount, false);
    PlaceTimeBonuses(settings.timeBonusCount);
}

// Works on its own copy of the list. With 10 rooms left after the dead ends and a count of 3, 3
// are filled; if 2 of the other 7 lack a floor, 3 of the remaining 5 get energy.
void MazeGenerator::MarkCells(std::vector<MazeCell*> list, std::int32_t count, bool secondPass) {
    RemoveIf(list, &MazeCell::IsDeadEndCell);
    GameUtils::Shuffle(list);
    SetFirst(list, count, MazeCell::kContentFilled);
    if (!secondPass) return;
    // The rest keeps its shuffled order, so no second shuffle is needed.
    RemoveIf(list, &MazeCell::IsFilledOrFloorless);
    SetFirst(list, count, MazeCell::kContentEnergy);
}

std::vector<MazeCell*> MazeGenerator::PathToStart(MazeCell& cell) {
    std::vector<MazeCell*> path{&cell};
    for (MazeCell* next = cell.GetParent(); next != nullptr; next = next->GetParent()) {
        next->Room().onMainPath = true;
        path.push_back(next);
    }
    return path;
}

// Climbs the parent links until they end, a room with fewer than two walls is met, or the flagged
// main route begins; the stopping room is left out. A dead end beside the main route gives a
// branch of one.
std::vector<MazeCell*> MazeGenerator::DeadEndBranch(MazeCell& cell) {
    std::vector<MazeCell*> branch{&cell};
    for (MazeCell* next = cell.GetParent();
         next != nullptr && next->WallCount() > 1 && !next->Room().onMainPath;
         next = next->GetParent()) {
        branch.push_back(next);
    }
    return branch;
}

void MazeGenerator::PlaceTimeBonuses(std::int32_t count) {
    std::vector<MazeCell*> candidates;
    for (std::int32_t column = 0; column < columnCount_; ++column) {
        for (std::int32_t row = 0; row < rowCount_; ++row) {
            MazeCell* cell = FindCell(column, row);
            // Filled and energy rooms are passed over, but dead ends with a floor qualify here,
            // unlike in MarkCells.
            if (cell != nullptr && cell->HasWallBelow() &&
                cell->Room().content == MazeCell::kContentNone) {
                candidates.push_back(cell);
            }
        }
    }
    GameUtils::Shuffle(candidates);
    SetFirst(candidates, count, MazeCell::kContentTimeBonus);
}

// Each room takes a 3 x 3 block with its distance digit in the middle, so a 2 x 1 maze prints 3
// lines of 6 characters.
std::string MazeGenerator::ToText() const {
    const auto width = static_cast<std::size_t>(columnCount_) * 3;
    const auto height = static_cast<std::size_t>(rowCount_) * 3;
    std::vector<std::string> grid(width * height, kOpenText);
    auto at = [&](std::size_t x, std::size_t y) -> std::string& { return grid[y * width + x]; };
    for (std::int32_t column = 0; column < columnCount_; ++column) {
        for (std::int32_t row = 0; row < rowCount_; ++row) {
            const MazeCell* cell = FindCell(column, row);
            if (cell == nullptr) continue;
            const std::size_t x = static_cast<std::size_t>(column) * 3;
            const std::size_t y = static_cast<std::size_t>(row) * 3;
            auto wall = [](bool standing) { return standing ? kCornerText : kOpenText; };
            at(x, y) = at(x + 2, y) = at(x, y + 2) = at(x + 2, y + 2) = kCornerText;
            at(x + 1, y) = wall(cell->HasWallBelow());
            at(x + 1, y + 2) = wall(cell->HasWallAbove());
            at(x, y + 1) = wall(cell->HasWallLeft());
            at(x + 2, y + 1) = wall(cell->HasWallRight());
            // The last digit of the distance keeps every room three characters wide.
            at(x + 1, y + 1) = engine::Format("{0}", cell->GetDistance() % 10);
        }
    }
    std::string text;
    // y grows upward like the rows, so the highest line goes first. Testing before the decrement
    // lets the unsigned y reach 0 and still stop.
    for (std::size_t y = height; y-- > 0;) {
        for (std::size_t x = 0; x < width; ++x)
            text += at(x, y);
        text += '\n';
    }
    return text;
}

// Walls are counted when a room's turn comes, so a neighbour that has already dropped from 3 walls
// to 2 is skipped. The bounds tests keep the outer walls and ensure the neighbour exists. Parents
// and distances keep their carved values.
void MazeGenerator::OpenDeadEnds() {
    for (std::int32_t column = 0; column < columnCount_; ++column) {
        for (std::int32_t row = 0; row < rowCount_; ++row) {
            MazeCell* cell = FindCell(column, row);
            if (cell == nullptr || cell->WallCount() <= 2) continue;
            if (row > 0 && cell->HasWallBelow()) {
                cell->SetWallBelow(false);
                cell->GetBelow()->SetWallAbove(false);
            }
            if (cell->HasWallAbove() && row < rowCount_ - 1) {
                cell->SetWallAbove(false);
                cell->GetAbove()->SetWallBelow(false);
            }
            if (column > 0 && cell->HasWallLeft()) {
                cell->SetWallLeft(false);
                cell->GetLeft()->SetWallRight(false);
            }
            if (cell->HasWallRight() && column < columnCount_ - 1) {
                cell->SetWallRight(false);
                cell->GetRight()->SetWallLeft(false);
            }
        }
    }
}

}  // namespace game
