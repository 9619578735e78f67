/*
 * Implements one cell of a maze grid: its place, its four walls and the steps to the cells around
 * it. Cells don't link to each other; a neighbour is looked up through the owning generator by
 * column and row, where above means row + 1. Random steps draw among neighbours not yet visited,
 * either regardless of walls or just through open sides, and the wall flags give the room kind.
 */
#include "game/level/MazeCell.h"

#include <array>
#include <cstddef>

#include "game/data/GameUtils.h"
#include "game/level/MazeGenerator.h"

namespace game {
namespace {

// Room kind by wall bits (below 1, above 2, left 4, right 8).
constexpr std::array<MazeRoomKind, 16> kPatternTable = {
    MazeRoomKind::Open,       MazeRoomKind::Below,          MazeRoomKind::Above,
    MazeRoomKind::BelowAbove, MazeRoomKind::Left,           MazeRoomKind::BelowLeft,
    MazeRoomKind::AboveLeft,  MazeRoomKind::BelowAboveLeft, MazeRoomKind::Right,
    MazeRoomKind::BelowRight, MazeRoomKind::AboveRight,     MazeRoomKind::BelowAboveRight,
    MazeRoomKind::LeftRight,  MazeRoomKind::BelowLeftRight, MazeRoomKind::AboveLeftRight,
    MazeRoomKind::Closed,
};

// Indexed by the enum's own value, whereas kPatternTable is indexed by wall bits; the orders
// differ, so neither table can stand in for the other.
constexpr std::array<const char*, 16> kKindNames = {
    "Open",           "Below",          "Above",           "Left",
    "Right",          "BelowAbove",     "LeftRight",       "BelowLeft",
    "BelowRight",     "AboveLeft",      "AboveRight",      "AboveLeftRight",
    "BelowLeftRight", "BelowAboveLeft", "BelowAboveRight", "Closed",
};

MazeCell* DrawOne(MazeCell* const* candidates, std::int32_t count) {
    // Returns before the draw when nothing qualifies, so a dead end doesn't advance the shared
    // generator.
    if (count == 0) return nullptr;
    return candidates[GameUtils::SharedRandom().Next(0, count)];
}

}  // namespace

const char* ToString(MazeRoomKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < kKindNames.size() ? kKindNames[index] : "Unknown";
}

// Stores its own address in the owner's grid, column by column: with 5 rows, column 2 and row 3
// land at 2 * 5 + 3 = 13. The cell must therefore stay at this address, and cells_ must be sized
// beforehand, since at() throws for an index past the end.
MazeCell::MazeCell(MazeGenerator& owner, std::int32_t column, std::int32_t row)
    : owner_(&owner), column_(column), row_(row) {
    owner.cells_.at(static_cast<std::size_t>(column) * static_cast<std::size_t>(owner.rowCount_) +
                    static_cast<std::size_t>(row)) = this;
}

MazeCell* MazeCell::Neighbour(std::int32_t columnStep, std::int32_t rowStep) const {
    return owner_->FindCell(column_ + columnStep, row_ + rowStep);
}

MazeCell* MazeCell::GetBelow() const {
    return Neighbour(0, -1);
}
MazeCell* MazeCell::GetAbove() const {
    return Neighbour(0, 1);
}
MazeCell* MazeCell::GetLeft() const {
    return Neighbour(-1, 0);
}
MazeCell* MazeCell::GetRight() const {
    return Neighbour(1, 0);
}
MazeCell* MazeCell::GetOpenBelow() const {
    return walls_.below ? nullptr : GetBelow();
}
MazeCell* MazeCell::GetOpenAbove() const {
    return walls_.above ? nullptr : GetAbove();
}
MazeCell* MazeCell::GetOpenLeft() const {
    return walls_.left ? nullptr : GetLeft();
}
MazeCell* MazeCell::GetOpenRight() const {
    return walls_.right ? nullptr : GetRight();
}

MazeCell* MazeCell::RandomUnvisitedNeighbour() const {
    std::array<MazeCell*, 4> candidates{};
    std::int32_t count = 0;
    // The order fixes which cell a given draw picks, and the open version lists left before right
    // instead, so reordering either changes the result for the same random sequence.
    for (MazeCell* next : {GetBelow(), GetAbove(), GetRight(), GetLeft()}) {
        if (next != nullptr && !next->visited_)
            candidates[static_cast<std::size_t>(count++)] = next;
    }
    return DrawOne(candidates.data(), count);
}

MazeCell* MazeCell::RandomOpenUnvisitedNeighbour() const {
    std::array<MazeCell*, 4> candidates{};
    std::int32_t count = 0;
    for (MazeCell* next : {GetOpenBelow(), GetOpenAbove(), GetOpenLeft(), GetOpenRight()}) {
        if (next != nullptr && !next->visited_)
            candidates[static_cast<std::size_t>(count++)] = next;
    }
    return DrawOne(candidates.data(), count);
}

std::int32_t MazeCell::WallCount() const {
    return static_cast<std::int32_t>(walls_.below) + static_cast<std::int32_t>(walls_.above) +
           static_cast<std::int32_t>(walls_.left) + static_cast<std::int32_t>(walls_.right);
}

bool MazeCell::IsFilledOrFloorless(const MazeCell& cell) {
    return cell.room_.content == kContentFilled || !cell.walls_.below;
}

// A wall below and one on the left give 1 + 4 = 5, which the table maps to BelowLeft.
MazeRoomKind MazeCell::GetPatternIndex() const {
    const unsigned bits = (walls_.below ? 1u : 0u) | (walls_.above ? 2u : 0u) |
                          (walls_.left ? 4u : 0u) | (walls_.right ? 8u : 0u);
    return kPatternTable[bits];
}

// False leaves a side as it is, so no wall is put back. The neighbour keeps its own flag for the
// shared side, so both cells need a call for passage both ways.
void MazeCell::OpenWalls(bool below, bool above, bool left, bool right) {
    if (below) walls_.below = false;
    if (above) walls_.above = false;
    if (left) walls_.left = false;
    if (right) walls_.right = false;
}

}  // namespace game
