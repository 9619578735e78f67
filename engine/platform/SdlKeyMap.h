#pragma once

#include <cstdint>

#include "engine/input/GamepadControl.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Translation of SDL's key, mouse and controller numbering into ours.
class SdlKeyMap {
  public:
    // Return the key code of an SDL keycode (SDL_Keycode); None for keys we do not know.
    static KeyCode FromSdlKey(std::int32_t sdlKey);
    // Return our mouse button (0 left, 1 right, 2 middle, 3-4 extra) of an SDL button, or -1.
    static int FromSdlMouseButton(int sdlButton);
    // Return our controller button of an SDL controller button, or Count for unknown ones.
    static GamepadButton FromSdlControllerButton(int sdlButton);
    // Return our controller axis of an SDL controller axis, or Count for unknown ones.
    static GamepadAxis FromSdlControllerAxis(int sdlAxis);
    // Return an SDL axis value (-32768..32767) as ours: sticks -1..1 with y up, triggers 0..1.
    static float FromSdlAxisValue(GamepadAxis axis, std::int16_t value);
};

}  // namespace engine
