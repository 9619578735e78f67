/*
 * Translates SDL's numbers for keys, mouse buttons and controller controls into the engine's own,
 * without keeping any state. Where both numberings run in the same order the value is cast or
 * shifted by an offset; elsewhere a switch pairs them one by one. Input that has no counterpart
 * gives a marker (None, -1 or Count), which the event pump checks for before it injects anything.
 * The casts tie the engine's enums to SDL's order, so reordering those enums breaks the mapping
 * silently.
 */
#include "engine/platform/SdlKeyMap.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// Tries three ways in turn: plain characters, the named keys in the switch, then the function key
// ranges. Zero and negative codes match none of them and end as None.
KeyCode SdlKeyMap::FromSdlKey(std::int32_t sdlKey) {
    // Below 128, SDL keycodes are the characters themselves, as ours are.
    if (sdlKey > 0 && sdlKey < 128) {
        // SDLK_a is 97, the code of 'a', and passes straight through. Backspace, Return, Escape
        // and Delete also lie below 128, which is why the switch does not list them.
        return IsKnownKeyCode(sdlKey) ? static_cast<KeyCode>(sdlKey) : KeyCode::None;
    }
    // SDL builds the codes of keys without a character from their scancodes with a high bit set,
    // far outside our range, so they are paired by name.
    switch (sdlKey) {
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_1:
            return KeyCode::Keypad1;
        case SDLK_KP_2:
            return KeyCode::Keypad2;
        case SDLK_KP_3:
            return KeyCode::Keypad3;
        case SDLK_KP_4:
            return KeyCode::Keypad4;
        case SDLK_KP_5:
            return KeyCode::Keypad5;
        case SDLK_KP_6:
            return KeyCode::Keypad6;
        case SDLK_KP_7:
            return KeyCode::Keypad7;
        case SDLK_KP_8:
            return KeyCode::Keypad8;
        case SDLK_KP_9:
            return KeyCode::Keypad9;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        // SDL has one code for Num Lock and the Clear key that sits in its place on Mac keyboards;
        // SDLK_CLEAR further down is a separate key.
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_LGUI:
            return KeyCode::LeftWindows;
        case SDLK_RGUI:
            return KeyCode::RightWindows;
        case SDLK_MODE:
            return KeyCode::AltGr;
        case SDLK_HELP:
            return KeyCode::Help;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        case SDLK_SYSREQ:
            return KeyCode::SysReq;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_CLEAR:
            return KeyCode::Clear;
        // Both keys become Menu, so callers cannot tell them apart.
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        default:
            break;
    }
    // Relies on F1 to F12 being consecutive in both numberings: SDLK_F5 lies 4 above SDLK_F1 and
    // so gives F1 + 4, which is F5.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    }
    // SDL numbers F13 onwards in a separate block, so one range from F1 to F15 would not work. F16
    // and above fall through to None.
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F15) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F13) + (sdlKey - SDLK_F13));
    }
    return KeyCode::None;
}

// SDL counts left, middle, right as 1, 2, 3, while ours puts right before middle, so subtracting 1
// would swap those two.
int SdlKeyMap::FromSdlMouseButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

GamepadButton SdlKeyMap::FromSdlControllerButton(int sdlButton) {
    // Our first fifteen buttons follow SDL's order; the triggers are axes there.
    if (sdlButton >= SDL_CONTROLLER_BUTTON_A && sdlButton <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
        return static_cast<GamepadButton>(sdlButton);
    }
    return GamepadButton::Count;
}

// The six axes, from left stick x to right trigger, are cast unchanged, so GamepadAxis must list
// them in SDL's order.
GamepadAxis SdlKeyMap::FromSdlControllerAxis(int sdlAxis) {
    if (sdlAxis >= SDL_CONTROLLER_AXIS_LEFTX && sdlAxis <= SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        return static_cast<GamepadAxis>(sdlAxis);
    }
    return GamepadAxis::Count;
}

float SdlKeyMap::FromSdlAxisValue(GamepadAxis axis, std::int16_t value) {
    // Dividing by 32767 lets a full positive push reach exactly 1; the lowest value, -32768, would
    // give slightly less than -1 and is clamped.
    const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    switch (axis) {
        case GamepadAxis::LeftY:
        case GamepadAxis::RightY:
            // A stick pushed fully up arrives as -32768 and leaves as 1.
            return -v;  // SDL's y grows downwards
        case GamepadAxis::LeftTrigger:
        case GamepadAxis::RightTrigger:
            // SDL's triggers rest at 0 and go up to 32767, so a negative value is cut to 0.
            return std::max(v, 0.0f);
        default:
            return v;
    }
}

}  // namespace engine
