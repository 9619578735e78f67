#include "game/GameContent.h"

namespace game {

void RegisterGameContent() {
    // The game's prefabs join here as the objects that own them are built.
}

}  // namespace game
