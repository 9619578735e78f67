#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "game/data/LevelRecords.h"
#include "game/data/MazeSettings.h"
#include "game/level/MazeGenerator.h"

namespace game {

// The cell layers of a stage, named by the document element that fills them; a layer stays
// empty until the document's first entry for it.
struct LevelLayers {
    std::optional<CellGrid<LevelCell>> layer20;
    std::optional<CellGrid<LevelCell>> layer21;
    std::optional<CellGrid<TileVariant>> layer22;
    std::optional<CellGrid<DecorCell>> layer23;
    std::optional<CellGrid<DecorCell>> layer24;
    std::optional<CellGrid<LevelCell>> layer25;
    std::optional<CellGrid<LevelCell>> layer26;
    std::optional<CellGrid<DecorCell>> layer27;
    std::optional<CellGrid<DecorCell>> layer28;
    std::optional<CellGrid<LevelCell>> layer29;
    std::optional<CellGrid<DecorCell>> layer30;
};

// What a level document is read into: the stage's records and layers, replaced on every read,
// and the maze state that outlives reads (the same maze stage read again keeps its maze; the
// next maze enters opposite the last exit). The level controller owns one.
struct LevelState {
    LevelDefinition definition;
    LevelTuning tuning;
    LevelPalette palette;
    LevelExtra extra;
    LevelLayers layers;

    std::unique_ptr<MazeGenerator> maze;
    MazeSettings mazeSettings;
    std::int32_t lastExitSide = 4;  // 4: no maze left yet
};

}  // namespace game
