#pragma once

#include <array>
#include <cstdint>

namespace game {

class MazeGenerator;

// Room kinds of a maze cell, named by the walls that stand; the room catalogue keeps its pieces
// under these values and uses the names in its piece names.
enum class MazeRoomKind : std::int32_t {
    Open = 0,
    Below = 1,
    Above = 2,
    Left = 3,
    Right = 4,
    BelowAbove = 5,
    LeftRight = 6,
    BelowLeft = 7,
    BelowRight = 8,
    AboveLeft = 9,
    AboveRight = 10,
    AboveLeftRight = 11,
    BelowLeftRight = 12,
    BelowAboveLeft = 13,
    BelowAboveRight = 14,
    Closed = 15,
};

// Return the kind's name ("BelowLeft").
const char* ToString(MazeRoomKind kind);

// The four walls of a cell in the order below, above, left, right.
struct WallPattern {
    bool below = true;
    bool above = true;
    bool left = true;
    bool right = true;
    bool operator==(const WallPattern&) const = default;
};

// What a room holds: content 0 none, 1 filled with blocks, 2 energy pickup, 4 time bonus.
struct MazeRoom {
    std::int32_t content = 0;
    bool onMainPath = false;
};

// One room of a maze grid. Cells belong to their generator and live as long as its grid.
class MazeCell {
  public:
    static constexpr std::int32_t kContentNone = 0;
    static constexpr std::int32_t kContentFilled = 1;
    static constexpr std::int32_t kContentEnergy = 2;
    static constexpr std::int32_t kContentTimeBonus = 4;

    MazeCell(MazeGenerator& owner, std::int32_t column, std::int32_t row);
    MazeCell(const MazeCell&) = delete;
    MazeCell& operator=(const MazeCell&) = delete;
    // Moved only by the generator's storage, which reserves every cell before creating it.
    MazeCell(MazeCell&&) = default;
    MazeCell& operator=(MazeCell&&) = delete;

    // Return the neighbour on that side, or null outside the grid.
    MazeCell* GetBelow() const;
    MazeCell* GetAbove() const;
    MazeCell* GetLeft() const;
    MazeCell* GetRight() const;
    // Return the neighbour on that side when the wall there is open, else null.
    MazeCell* GetOpenBelow() const;
    MazeCell* GetOpenAbove() const;
    MazeCell* GetOpenLeft() const;
    MazeCell* GetOpenRight() const;

    // Return a random unvisited neighbour (candidates below, above, right, left), or null.
    MazeCell* RandomUnvisitedNeighbour() const;
    // The same draw over the unvisited neighbours behind open sides (below, above, left, right).
    MazeCell* RandomOpenUnvisitedNeighbour() const;

    // Return the number of standing walls, 0..4.
    std::int32_t WallCount() const;
    // More than two walls stand.
    bool IsDeadEnd() const { return WallCount() > 2; }
    static bool IsDeadEndCell(const MazeCell& cell) { return cell.IsDeadEnd(); }
    // Fewer than two walls stand.
    bool IsJunction() const { return WallCount() < 2; }
    // The room is filled with blocks, or has no floor (its wall below is open).
    static bool IsFilledOrFloorless(const MazeCell& cell);
    // Return the room kind of the cell's walls.
    MazeRoomKind GetPatternIndex() const;
    // Open each wall whose flag is set; leave the others.
    void OpenWalls(bool below, bool above, bool left, bool right);

    std::int32_t GetDistance() const { return distance_; }
    void SetDistance(std::int32_t distance) { distance_ = distance; }
    std::int32_t GetColumn() const { return column_; }
    void SetColumn(std::int32_t column) { column_ = column; }
    std::int32_t GetRow() const { return row_; }
    void SetRow(std::int32_t row) { row_ = row; }
    MazeCell* GetParent() const { return parent_; }
    void SetParent(MazeCell* parent) { parent_ = parent; }
    bool IsVisited() const { return visited_; }
    void SetVisited(bool visited) { visited_ = visited; }
    const WallPattern& GetWalls() const { return walls_; }
    bool HasWallBelow() const { return walls_.below; }
    void SetWallBelow(bool wall) { walls_.below = wall; }
    bool HasWallAbove() const { return walls_.above; }
    void SetWallAbove(bool wall) { walls_.above = wall; }
    bool HasWallLeft() const { return walls_.left; }
    void SetWallLeft(bool wall) { walls_.left = wall; }
    bool HasWallRight() const { return walls_.right; }
    void SetWallRight(bool wall) { walls_.right = wall; }
    MazeRoom& Room() { return room_; }
    const MazeRoom& Room() const { return room_; }
    MazeGenerator& GetOwner() const { return *owner_; }

  private:
    MazeCell* Neighbour(std::int32_t columnStep, std::int32_t rowStep) const;

    std::int32_t distance_ = 0;
    WallPattern walls_;
    MazeGenerator* owner_;
    std::int32_t column_;
    std::int32_t row_;
    MazeCell* parent_ = nullptr;
    bool visited_ = false;
    MazeRoom room_;
};

}  // namespace game
