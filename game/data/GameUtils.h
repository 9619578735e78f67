#pragma once

#include "engine/util/Random.h"

namespace game {

// The game's shared utilities.
class GameUtils {
  public:
    GameUtils() = delete;

    // Return the generator of every random draw of the game core, created on first use (from
    // the clock, or from the default seed when one is set, so --seed fixes a run). Its own, not
    // the framework's, so framework draws do not shift the game's sequence.
    static engine::Random& SharedRandom();
};

}  // namespace game
