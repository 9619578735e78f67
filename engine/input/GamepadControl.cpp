/*
 * Translates controller buttons and axes to their input names and back. Each name table is ordered
 * like its enum, so an enum value indexes straight to its name, while the reverse lookup scans the
 * same table and casts the matching position back to the enum. Both directions agree only as long
 * as table and enum keep the same order.
 */
#include "engine/input/GamepadControl.h"

#include <array>

namespace engine {
namespace {

// The length comes from Count, so a button added without a name here still compiles and gets an
// empty name.
constexpr std::array<std::string_view, static_cast<int>(GamepadButton::Count)> kButtonNames = {
    "gamepad a",
    "gamepad b",
    "gamepad x",
    "gamepad y",
    "gamepad back",
    "gamepad guide",
    "gamepad start",
    "gamepad left stick",
    "gamepad right stick",
    "gamepad left shoulder",
    "gamepad right shoulder",
    "gamepad dpad up",
    "gamepad dpad down",
    "gamepad dpad left",
    "gamepad dpad right",
    "gamepad left trigger",
    "gamepad right trigger",
};

// Both trigger names also stand in the button table: "gamepad left trigger" is axis 4 here but
// button 15 there.
constexpr std::array<std::string_view, static_cast<int>(GamepadAxis::Count)> kAxisNames = {
    "gamepad left x",  "gamepad left y",       "gamepad right x",
    "gamepad right y", "gamepad left trigger", "gamepad right trigger",
};

template <typename Enum, std::size_t N>
std::optional<Enum> FindByName(const std::array<std::string_view, N>& names,
                               std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view GamepadButtonName(GamepadButton button) {
    const int index = static_cast<int>(button);
    if (index < 0 || index >= static_cast<int>(kButtonNames.size())) return {};
    return kButtonNames[index];
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return FindByName<GamepadButton>(kButtonNames, name);
}

std::string_view GamepadAxisName(GamepadAxis axis) {
    const int index = static_cast<int>(axis);
    if (index < 0 || index >= static_cast<int>(kAxisNames.size())) return {};
    return kAxisNames[index];
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    return FindByName<GamepadAxis>(kAxisNames, name);
}

}  // namespace engine
