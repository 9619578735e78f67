#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/MazeSettings.h"
#include "game/level/MazeCell.h"

namespace game {

// Carves a perfect maze over a grid of rooms by a depth-first walk from the entry room, then
// decides what each room holds. Every draw comes from the shared random generator.
class MazeGenerator {
  public:
    // An empty grid of columns x rows (both at least 1); Generate creates the cells.
    MazeGenerator(std::int32_t columns, std::int32_t rows);
    MazeGenerator(const MazeGenerator&) = delete;
    MazeGenerator& operator=(const MazeGenerator&) = delete;

    // Create every cell, then carve from the start room.
    void Generate(std::int32_t startColumn, std::int32_t startRow);
    // Carve the whole maze from that cell.
    void Carve(std::int32_t column, std::int32_t row);
    // One carving step from the cell: the cell moved into, the cell backtracked to, or null.
    MazeCell* Step(MazeCell& cell);
    // Fill rooms along the main route and in side branches, then place time bonuses.
    void PlaceRooms(const MazeSettings& settings);
    // Fill up to count of the list's rooms (dead ends left out); a second pass puts energy
    // pickups into up to count of the rest that have a floor.
    static void MarkCells(std::vector<MazeCell*> list, std::int32_t count, bool secondPass);
    // Return the route from the cell back to the start, flagging every entry after the first.
    static std::vector<MazeCell*> PathToStart(MazeCell& cell);
    // Return the branch from a dead end back towards the main route.
    static std::vector<MazeCell*> DeadEndBranch(MazeCell& cell);
    // Give up to count empty rooms with a floor a time bonus.
    void PlaceTimeBonuses(std::int32_t count);
    // Return a text picture of the maze, top row first (for debugging).
    std::string ToText() const;
    // Open the dead ends' standing inner walls.
    void OpenDeadEnds();

    std::int32_t GetRows() const { return rowCount_; }
    std::int32_t GetColumns() const { return columnCount_; }
    // Return the cell at [column, row], or null before Generate; outside the grid raises
    // IndexOutOfRangeException.
    MazeCell* GetCell(std::int32_t column, std::int32_t row) const;
    // Return the cell at [column, row], or null outside the grid or before Generate.
    MazeCell* FindCell(std::int32_t column, std::int32_t row) const;
    const std::vector<MazeCell*>& GetStack() const { return stack_; }
    MazeCell* GetStartCell() const { return startCell_; }
    void SetStartCell(MazeCell* cell) { startCell_ = cell; }
    MazeCell* GetExitCell() const { return exitCell_; }
    void SetExitCell(MazeCell* cell) { exitCell_ = cell; }

  private:
    friend class MazeCell;

    std::int32_t rowCount_;
    std::int32_t columnCount_;
    std::vector<MazeCell> storage_;
    std::vector<MazeCell*> cells_;  // [column, row] at column * rowCount_ + row
    std::vector<MazeCell*> stack_;
    MazeCell* startCell_ = nullptr;
    MazeCell* exitCell_ = nullptr;
};

}  // namespace game
