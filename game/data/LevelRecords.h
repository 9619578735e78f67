#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/util/Exceptions.h"

namespace game {

// One parameter set of the launcher hazards.
struct LauncherPreset {
    std::int32_t mode = 1;
    float value1 = 1.5f;
    float value2 = 10.0f;
    float value3 = 8.0f;
    float value4 = 1.0f;
    float value5 = 1.0f;
    float value6 = 0.0f;
    float value7 = 0.0f;
    bool option = false;

    bool operator==(const LauncherPreset&) const = default;
};

// One of the four opening slots of the level border.
struct OpeningSlot {
    std::string previousStage;
    std::int32_t previousExitSlot = 0;
    std::string nextStage;
    std::int32_t nextEntrySlot = 0;
    bool sealed = false;
    bool secondDoorStyle = false;

    bool operator==(const OpeningSlot&) const = default;
};

// The stage's main record, read from its level document.
struct LevelDefinition {
    std::int32_t width = 10;
    std::int32_t height = 32;
    float sequenceStartSpeed = 1.0f;
    float sequenceEndSpeed = 10.0f;
    std::int32_t layerCount = 16;        // written by the line builders, not by the document
    std::int32_t filledLayerCount = 16;  // written by the layer builder
    float blockGravityFactor = 100.0f;
    bool shuffleSequence = false;
    bool hideMarkers = false;
    bool paletteBackdrop = false;
    std::int32_t kind = 0;
    bool specialStage = false;
    bool hasEntryShop = true;
    std::int32_t entrySide = 0;
    std::int32_t exitSide = 1;
    std::int32_t decorStyle = 0;
    std::int32_t blockStyle = 0;
    float playerLightRadius = 600.0f;
    float ambientIntensity = 0.4f;
    engine::Color ambientColor{1.0f, 1.0f, 1.0f, 1.0f};
    float lampIntensity = 1.0f;
    float lampRadius = 600.0f;
    engine::Color lampColor{1.0f, 1.0f, 1.0f, 1.0f};  // no element sets it
    std::int32_t itemWeight1 = 3;
    std::int32_t itemWeight2 = 20;
    std::int32_t itemWeight3 = 2;
    std::int32_t itemWeight4 = 2;
    std::int32_t itemChance = 0;
    std::int32_t inheritedValue = 5;
    LauncherPreset launcherPresetA{};
    LauncherPreset launcherPresetB{.mode = 2};
    std::array<OpeningSlot, 4> openingSlots{};
    std::string bossLevelName;  // empty: no boss
};

// Values the boss reads from its own sub-level's document.
struct LevelTuning {
    float tuning1 = 1.0f;
    float tuning2 = 5.0f;
    float tuning3 = 0.5f;
    float tuning4 = 1.0f;
    float tuning5 = 1.0f;
    float tuning6 = 1.0f;
    float tuning7 = 1.0f;
    float tuning8 = 5.0f;
    float tuning9 = 5.0f;
    float tuning10 = 5.0f;
    float tuning11 = 1.0f;
    std::int32_t phaseCount = 3;
    bool tuningFlagA = false;
    bool tuningFlagB = false;
    std::int32_t tuningCount = 16;
    std::string tuningText;
    std::int32_t variant = 0;
};

// The seven colours that palette-tinted level objects take.
struct LevelPalette {
    engine::Color color1{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color color2{0.741f, 0.98f, 1.0f, 1.0f};
    engine::Color color3{0.18f, 0.859f, 1.0f, 1.0f};
    engine::Color color4{0.118f, 0.753f, 0.937f, 1.0f};
    engine::Color color5{0.082f, 0.643f, 0.902f, 1.0f};
    engine::Color color6{0.11f, 0.514f, 0.827f, 1.0f};
    engine::Color color7{0.612f, 0.957f, 1.0f, 1.0f};
};

// Four integers of the stage; extra1 is the one-time flag the entry shop clears.
struct LevelExtra {
    std::int32_t extra1 = 0;
    std::int32_t extra2 = 0;
    std::int32_t extra3 = 0;
    std::int32_t extra4 = 0;

    bool operator==(const LevelExtra&) const = default;
};

// One cell of a block or object layer.
struct LevelCell {
    std::int32_t blockType = 0;
    std::int32_t param = 0;
    std::int32_t pushState = 0;  // 5: not a layer block
    bool breakable = false;
    std::int32_t variant = 0;
    std::int32_t itemType = 0;
    std::int32_t objectKind = 0;
    std::int32_t configA = 0;
    std::int32_t configB = 0;
    std::int32_t team = 0;
    bool present = false;
    bool groupFlag = false;
    bool alternateStyle = false;
    std::int32_t orderNumber = 0;  // written at build time

    bool operator==(const LevelCell&) const = default;
};

// One backdrop tile choice.
struct TileVariant {
    std::int32_t variant = 0;
    std::int32_t setIndex = 0;
    bool chosen = false;

    bool operator==(const TileVariant&) const = default;
};

// One decoration cell.
struct DecorCell {
    std::int32_t kind = 0;
    std::int32_t variant = 0;
    bool present = false;
    bool flag = false;

    bool operator==(const DecorCell&) const = default;
};

// A grid of cells stored at [column, row]; access outside it raises IndexOutOfRangeException.
template <typename T>
class CellGrid {
  public:
    CellGrid() = default;
    CellGrid(std::int32_t columns, std::int32_t rows)
        : columns_(columns < 0 ? 0 : columns),
          rows_(rows < 0 ? 0 : rows),
          cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

    std::int32_t Columns() const { return columns_; }
    std::int32_t Rows() const { return rows_; }
    bool Contains(std::int32_t column, std::int32_t row) const {
        return column >= 0 && column < columns_ && row >= 0 && row < rows_;
    }
    T& At(std::int32_t column, std::int32_t row) { return cells_[Index(column, row)]; }
    const T& At(std::int32_t column, std::int32_t row) const { return cells_[Index(column, row)]; }

    bool operator==(const CellGrid&) const = default;

  private:
    std::size_t Index(std::int32_t column, std::int32_t row) const {
        if (!Contains(column, row)) {
            throw engine::IndexOutOfRangeException(
                "CellGrid: [" + std::to_string(column) + ", " + std::to_string(row) +
                "] is outside " + std::to_string(columns_) + " x " + std::to_string(rows_));
        }
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows_) +
               static_cast<std::size_t>(row);
    }

    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::vector<T> cells_;
};

}  // namespace game
