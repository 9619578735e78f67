#pragma once

#include <string>

#include "game/data/LevelState.h"

namespace game {

// What an author's level document holds: the records, the maze settings (written for maze
// stages only) and the cell layers.
struct LevelDocument {
    LevelDefinition definition;
    LevelTuning tuning;
    LevelPalette palette;
    LevelExtra extra;
    MazeSettings maze;
    LevelLayers layers;
};

// Writes level documents that the reader reads back to the same records: empty elements, width
// and height before any cell, kind before block style, integer text where integers are read.
class LevelWriter {
  public:
    // Return the document's XML; ArgumentException naming the field when the reader would not
    // read it back as given (a value no element holds, a size or grid the reader would refuse
    // or size otherwise, a fraction where an integer is read, a value that is not finite).
    static std::string Write(const LevelDocument& document);
};

}  // namespace game
