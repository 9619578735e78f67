/*
 * Pins down the numeric value of key codes and the two names each has: a case-sensitive identifier
 * and an input name. Saved bindings depend on these, so a failure here means that stored settings
 * would change meaning. A table fixes chosen keys, a sweep over the whole range checks that the
 * conversions undo each other, and the last test covers values and names that must be rejected.
 */
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// A renumbered or renamed key would still compile, so the expected values are written out as
// literals instead of being taken from the enum.
TEST(KeyCodeTest, NumberingAndNamesMatchSavedBindings) {
    struct Case {
        KeyCode code;
        int value;
        const char* identifier;
        const char* inputName;
    };
    // Joystick buttons come in blocks of 20: the general block starts at 330, joystick 1 at 350
    // and joystick 2 at 370, so joystick 8 ends at 350 + 8 * 20 - 1 = 509.
    const Case cases[] = {
        {KeyCode::Backspace, 8, "Backspace", "backspace"},
        {KeyCode::Tab, 9, "Tab", "tab"},
        {KeyCode::Return, 13, "Return", "return"},
        {KeyCode::Escape, 27, "Escape", "escape"},
        {KeyCode::Space, 32, "Space", "space"},
        {KeyCode::Minus, 45, "Minus", "-"},
        {KeyCode::Alpha0, 48, "Alpha0", "0"},
        {KeyCode::Alpha9, 57, "Alpha9", "9"},
        {KeyCode::A, 97, "A", "a"},
        {KeyCode::D, 100, "D", "d"},
        {KeyCode::E, 101, "E", "e"},
        {KeyCode::L, 108, "L", "l"},
        {KeyCode::S, 115, "S", "s"},
        {KeyCode::W, 119, "W", "w"},
        {KeyCode::Z, 122, "Z", "z"},
        {KeyCode::Delete, 127, "Delete", "delete"},
        {KeyCode::Keypad0, 256, "Keypad0", "[0]"},
        {KeyCode::Keypad5, 261, "Keypad5", "[5]"},
        {KeyCode::Keypad9, 265, "Keypad9", "[9]"},
        {KeyCode::KeypadPeriod, 266, "KeypadPeriod", "[.]"},
        {KeyCode::KeypadEnter, 271, "KeypadEnter", "enter"},
        {KeyCode::UpArrow, 273, "UpArrow", "up"},
        {KeyCode::DownArrow, 274, "DownArrow", "down"},
        {KeyCode::RightArrow, 275, "RightArrow", "right"},
        {KeyCode::LeftArrow, 276, "LeftArrow", "left"},
        {KeyCode::PageDown, 281, "PageDown", "page down"},
        {KeyCode::F1, 282, "F1", "f1"},
        {KeyCode::F15, 296, "F15", "f15"},
        {KeyCode::Numlock, 300, "Numlock", "numlock"},
        {KeyCode::LeftShift, 304, "LeftShift", "left shift"},
        {KeyCode::RightControl, 305, "RightControl", "right ctrl"},
        {KeyCode::LeftControl, 306, "LeftControl", "left ctrl"},
        {KeyCode::RightAlt, 307, "RightAlt", "right alt"},
        {KeyCode::LeftAlt, 308, "LeftAlt", "left alt"},
        {KeyCode::Menu, 319, "Menu", "menu"},
        {KeyCode::Mouse0, 323, "Mouse0", "mouse 0"},
        {KeyCode::Mouse6, 329, "Mouse6", "mouse 6"},
        {KeyCode::JoystickButton0, 330, "JoystickButton0", "joystick button 0"},
        {KeyCode::JoystickButton19, 349, "JoystickButton19", "joystick button 19"},
        {KeyCode::Joystick1Button0, 350, "Joystick1Button0", "joystick 1 button 0"},
        {KeyCode::Joystick2Button0, 370, "Joystick2Button0", "joystick 2 button 0"},
        {KeyCode::Joystick8Button19, 509, "Joystick8Button19", "joystick 8 button 19"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.code), c.value) << c.identifier;
        EXPECT_EQ(KeyCodeToString(c.code), c.identifier) << c.value;
        EXPECT_EQ(KeyCodeToInputName(c.code), c.inputName) << c.identifier;
        // The reverse lookups return an optional, so an unknown name fails the comparison instead
        // of matching some default key.
        EXPECT_EQ(KeyCodeFromString(c.identifier), c.code) << c.identifier;
        EXPECT_EQ(KeyCodeFromInputName(c.inputName), c.code) << c.inputName;
    }
}

// Also proves the names unique: if two codes shared one, the lookup could return only one of them
// and the other would fail.
TEST(KeyCodeTest, EveryKnownCodeRoundTripsBothWays) {
    int known = 0;
    for (int value = 0; value < kKeyCodeCount; ++value) {
        if (!IsKnownKeyCode(value)) continue;
        ++known;
        const auto code = static_cast<KeyCode>(value);
        EXPECT_EQ(KeyCodeFromString(KeyCodeToString(code)), code) << value;
        // None is exempt from the input-name round trip; only its identifier is checked.
        if (code != KeyCode::None) {
            EXPECT_EQ(KeyCodeFromInputName(KeyCodeToInputName(code)), code) << value;
        }
    }
    // The loop skips unknown values, so a key dropped from the table would go unnoticed without
    // this total.
    EXPECT_EQ(known, 324) << "every key of the numbering, none twice";
}

TEST(KeyCodeTest, UnknownValuesAndNames) {
    // Many of these sit right beside known codes: 128 follows Delete at 127, 255 precedes Keypad0
    // at 256, 297 follows F15 at 296, 320 follows Menu at 319 and 510 follows the last button.
    // Each must give empty names, even outside the range.
    for (int value : {-1, 1, 7, 128, 255, 297, 314, 320, 510, 100000}) {
        EXPECT_FALSE(IsKnownKeyCode(value)) << value;
        EXPECT_EQ(KeyCodeToString(static_cast<KeyCode>(value)), "") << value;
        EXPECT_EQ(KeyCodeToInputName(static_cast<KeyCode>(value)), "") << value;
    }
    // Near misses: a trailing space is not trimmed, joysticks end at 8 and buttons at 19.
    for (const char* name :
         {"", "space ", "Spacebar", "joystick 9 button 0", "joystick button 20"}) {
        EXPECT_FALSE(KeyCodeFromInputName(name).has_value()) << name;
    }
    EXPECT_FALSE(KeyCodeFromString("space").has_value()) << "identifiers are case-sensitive";
    EXPECT_EQ(KeyCodeFromInputName("Left Ctrl"), KeyCode::LeftControl) << "input names are not";
    // A second accepted spelling for the same key, so bindings stored under either name load.
    EXPECT_EQ(KeyCodeFromString("LeftApple"), KeyCode::LeftCommand);
    EXPECT_EQ(KeyCodeFromString("RightApple"), KeyCode::RightCommand);
}

}  // namespace
}  // namespace engine
