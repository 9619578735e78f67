#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Buttons of player 0's game controller. The value is also the joystick button number:
// GamepadButton::A is KeyCode::JoystickButton0 and KeyCode::Joystick1Button0. The triggers
// count as buttons while pulled past half way.
enum class GamepadButton : int {
    A = 0,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,
    RightTrigger,
    Count
};

// Axes of player 0's game controller: sticks -1..1 with y up, triggers 0..1.
enum class GamepadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Return the button's name for Input::GetButton ("gamepad a", "gamepad dpad up").
std::string_view GamepadButtonName(GamepadButton button);
// Return the button with the name, if any.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
// Return the axis' name for Input::GetAxis ("gamepad left x", "gamepad right trigger").
std::string_view GamepadAxisName(GamepadAxis axis);
// Return the axis with the name, if any.
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

}  // namespace engine
