#include "game/data/GameUtils.h"

namespace game {

engine::Random& GameUtils::SharedRandom() {
    static engine::Random sharedRandom;
    return sharedRandom;
}

}  // namespace game
