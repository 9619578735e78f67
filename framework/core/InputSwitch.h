#pragma once

#include "engine/core/MonoBehaviour.h"

namespace orvo {

// The host's input component: while it is disabled, the framework's widgets and the game's
// menus ignore user input (scene loads switch it off), and no pointer reaches a gesture.
// Game::SetInputEnabled switches it.
class InputSwitch : public engine::MonoBehaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace orvo
