#include "game/GameContent.h"

#include "game/flow/StartScreen.h"

namespace game {

void RegisterGameContent() {
    // The game's prefabs join here as the objects that own them are built.
    StartScreen::Register();
}

}  // namespace game
