#pragma once

#include <cstdint>

namespace game {

// Settings of a maze stage (level kind 6), read from its document. Sides: 0 left, 1 right,
// 2 top, 3 bottom; 4 means derived.
struct MazeSettings {
    std::int32_t columns = 5;  // negative: chosen at random
    std::int32_t rows = 5;
    std::int32_t roomWidth = 12;
    std::int32_t roomHeight = 12;
    std::int32_t entrySide = 0;
    std::int32_t exitSide = 1;
    std::int32_t entryPosition = 0;  // row for sides 0 and 1, column for 2 and 3; negative: random
    std::int32_t exitPosition = 0;
    std::int32_t openingSize = 5;
    std::int32_t mainPathCount = 0;
    std::int32_t branchCount = 0;
    std::int32_t coinChance = 100;  // percent
    std::int32_t timeLimit = 600;   // seconds
    std::int32_t timeBonusCount = 0;
};

}  // namespace game
