/*
 * Translates key codes to and from two kinds of text: identifiers such as "LeftShift" and input
 * names such as "left shift". The first lookup that needs the tables builds them from the fixed
 * rows and the generated joystick rows; later calls only read them. Code to text indexes an array
 * by the code's integer value, while text to code goes through a hash map. A code without a row
 * gives an empty view, and unknown text gives nullopt. The returned views point into string
 * literals or into strings the tables own, which last until static objects are destroyed.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// One fixed row. Both views refer to string literals, so they need no storage of their own.
// inputName must be written in lowercase, because KeyCodeFromInputName retries a failed lookup
// with lowercased text and would miss a name that holds capitals.
struct KeyEntry {
    KeyCode code;
    std::string_view identifier;
    std::string_view inputName;
};

// Row order carries no meaning, as Add places each row by its code. Brackets separate keys that
// carry the same character: "1" is Alpha1 and "[1]" is Keypad1. Likewise "return" and "enter" name
// two different keys.
constexpr KeyEntry kFixedKeys[] = {
    {KeyCode::None, "None", ""},
    {KeyCode::Backspace, "Backspace", "backspace"},
    {KeyCode::Tab, "Tab", "tab"},
    {KeyCode::Clear, "Clear", "clear"},
    {KeyCode::Return, "Return", "return"},
    {KeyCode::Pause, "Pause", "pause"},
    {KeyCode::Escape, "Escape", "escape"},
    {KeyCode::Space, "Space", "space"},
    {KeyCode::Exclaim, "Exclaim", "!"},
    {KeyCode::DoubleQuote, "DoubleQuote", "\""},
    {KeyCode::Hash, "Hash", "#"},
    {KeyCode::Dollar, "Dollar", "$"},
    {KeyCode::Percent, "Percent", "%"},
    {KeyCode::Ampersand, "Ampersand", "&"},
    {KeyCode::Quote, "Quote", "'"},
    {KeyCode::LeftParen, "LeftParen", "("},
    {KeyCode::RightParen, "RightParen", ")"},
    {KeyCode::Asterisk, "Asterisk", "*"},
    {KeyCode::Plus, "Plus", "+"},
    {KeyCode::Comma, "Comma", ","},
    {KeyCode::Minus, "Minus", "-"},
    {KeyCode::Period, "Period", "."},
    {KeyCode::Slash, "Slash", "/"},
    {KeyCode::Alpha0, "Alpha0", "0"},
    {KeyCode::Alpha1, "Alpha1", "1"},
    {KeyCode::Alpha2, "Alpha2", "2"},
    {KeyCode::Alpha3, "Alpha3", "3"},
    {KeyCode::Alpha4, "Alpha4", "4"},
    {KeyCode::Alpha5, "Alpha5", "5"},
    {KeyCode::Alpha6, "Alpha6", "6"},
    {KeyCode::Alpha7, "Alpha7", "7"},
    {KeyCode::Alpha8, "Alpha8", "8"},
    {KeyCode::Alpha9, "Alpha9", "9"},
    {KeyCode::Colon, "Colon", ":"},
    {KeyCode::Semicolon, "Semicolon", ";"},
    {KeyCode::Less, "Less", "<"},
    {KeyCode::Equals, "Equals", "="},
    {KeyCode::Greater, "Greater", ">"},
    {KeyCode::Question, "Question", "?"},
    {KeyCode::At, "At", "@"},
    {KeyCode::LeftBracket, "LeftBracket", "["},
    {KeyCode::Backslash, "Backslash", "\\"},
    {KeyCode::RightBracket, "RightBracket", "]"},
    {KeyCode::Caret, "Caret", "^"},
    {KeyCode::Underscore, "Underscore", "_"},
    {KeyCode::BackQuote, "BackQuote", "`"},
    {KeyCode::A, "A", "a"},
    {KeyCode::B, "B", "b"},
    {KeyCode::C, "C", "c"},
    {KeyCode::D, "D", "d"},
    {KeyCode::E, "E", "e"},
    {KeyCode::F, "F", "f"},
    {KeyCode::G, "G", "g"},
    {KeyCode::H, "H", "h"},
    {KeyCode::I, "I", "i"},
    {KeyCode::J, "J", "j"},
    {KeyCode::K, "K", "k"},
    {KeyCode::L, "L", "l"},
    {KeyCode::M, "M", "m"},
    {KeyCode::N, "N", "n"},
    {KeyCode::O, "O", "o"},
    {KeyCode::P, "P", "p"},
    {KeyCode::Q, "Q", "q"},
    {KeyCode::R, "R", "r"},
    {KeyCode::S, "S", "s"},
    {KeyCode::T, "T", "t"},
    {KeyCode::U, "U", "u"},
    {KeyCode::V, "V", "v"},
    {KeyCode::W, "W", "w"},
    {KeyCode::X, "X", "x"},
    {KeyCode::Y, "Y", "y"},
    {KeyCode::Z, "Z", "z"},
    {KeyCode::LeftCurlyBracket, "LeftCurlyBracket", "{"},
    {KeyCode::Pipe, "Pipe", "|"},
    {KeyCode::RightCurlyBracket, "RightCurlyBracket", "}"},
    {KeyCode::Tilde, "Tilde", "~"},
    {KeyCode::Delete, "Delete", "delete"},
    {KeyCode::Keypad0, "Keypad0", "[0]"},
    {KeyCode::Keypad1, "Keypad1", "[1]"},
    {KeyCode::Keypad2, "Keypad2", "[2]"},
    {KeyCode::Keypad3, "Keypad3", "[3]"},
    {KeyCode::Keypad4, "Keypad4", "[4]"},
    {KeyCode::Keypad5, "Keypad5", "[5]"},
    {KeyCode::Keypad6, "Keypad6", "[6]"},
    {KeyCode::Keypad7, "Keypad7", "[7]"},
    {KeyCode::Keypad8, "Keypad8", "[8]"},
    {KeyCode::Keypad9, "Keypad9", "[9]"},
    {KeyCode::KeypadPeriod, "KeypadPeriod", "[.]"},
    {KeyCode::KeypadDivide, "KeypadDivide", "[/]"},
    {KeyCode::KeypadMultiply, "KeypadMultiply", "[*]"},
    {KeyCode::KeypadMinus, "KeypadMinus", "[-]"},
    {KeyCode::KeypadPlus, "KeypadPlus", "[+]"},
    {KeyCode::KeypadEnter, "KeypadEnter", "enter"},
    {KeyCode::KeypadEquals, "KeypadEquals", "equals"},
    {KeyCode::UpArrow, "UpArrow", "up"},
    {KeyCode::DownArrow, "DownArrow", "down"},
    {KeyCode::RightArrow, "RightArrow", "right"},
    {KeyCode::LeftArrow, "LeftArrow", "left"},
    {KeyCode::Insert, "Insert", "insert"},
    {KeyCode::Home, "Home", "home"},
    {KeyCode::End, "End", "end"},
    {KeyCode::PageUp, "PageUp", "page up"},
    {KeyCode::PageDown, "PageDown", "page down"},
    {KeyCode::F1, "F1", "f1"},
    {KeyCode::F2, "F2", "f2"},
    {KeyCode::F3, "F3", "f3"},
    {KeyCode::F4, "F4", "f4"},
    {KeyCode::F5, "F5", "f5"},
    {KeyCode::F6, "F6", "f6"},
    {KeyCode::F7, "F7", "f7"},
    {KeyCode::F8, "F8", "f8"},
    {KeyCode::F9, "F9", "f9"},
    {KeyCode::F10, "F10", "f10"},
    {KeyCode::F11, "F11", "f11"},
    {KeyCode::F12, "F12", "f12"},
    {KeyCode::F13, "F13", "f13"},
    {KeyCode::F14, "F14", "f14"},
    {KeyCode::F15, "F15", "f15"},
    {KeyCode::Numlock, "Numlock", "numlock"},
    {KeyCode::CapsLock, "CapsLock", "caps lock"},
    {KeyCode::ScrollLock, "ScrollLock", "scroll lock"},
    {KeyCode::RightShift, "RightShift", "right shift"},
    {KeyCode::LeftShift, "LeftShift", "left shift"},
    {KeyCode::RightControl, "RightControl", "right ctrl"},
    {KeyCode::LeftControl, "LeftControl", "left ctrl"},
    {KeyCode::RightAlt, "RightAlt", "right alt"},
    {KeyCode::LeftAlt, "LeftAlt", "left alt"},
    {KeyCode::RightCommand, "RightCommand", "right cmd"},
    {KeyCode::LeftCommand, "LeftCommand", "left cmd"},
    {KeyCode::LeftWindows, "LeftWindows", "left super"},
    {KeyCode::RightWindows, "RightWindows", "right super"},
    {KeyCode::AltGr, "AltGr", "alt gr"},
    {KeyCode::Help, "Help", "help"},
    {KeyCode::Print, "Print", "print screen"},
    {KeyCode::SysReq, "SysReq", "sys req"},
    {KeyCode::Break, "Break", "break"},
    {KeyCode::Menu, "Menu", "menu"},
    {KeyCode::Mouse0, "Mouse0", "mouse 0"},
    {KeyCode::Mouse1, "Mouse1", "mouse 1"},
    {KeyCode::Mouse2, "Mouse2", "mouse 2"},
    {KeyCode::Mouse3, "Mouse3", "mouse 3"},
    {KeyCode::Mouse4, "Mouse4", "mouse 4"},
    {KeyCode::Mouse5, "Mouse5", "mouse 5"},
    {KeyCode::Mouse6, "Mouse6", "mouse 6"},
};

// These two counts set the spacing of the generated codes as well as the size of storage: 20 codes
// at 330 to 349 without a stick number, then 8 blocks of 20 at 350 to 509. They have to agree with
// the numbering of KeyCode, or names would land on the wrong codes.
constexpr int kJoystickButtons = 20;
constexpr int kJoysticks = 8;

// Built once: identifiers and input names of every code, with the joystick rows generated.
struct KeyTables {
    // Owns the generated names. 20 buttons in 9 groups with 2 names each make exactly the 360
    // strings reserved; growing past that could move the strings and leave the views dangling.
    std::vector<std::string> storage;
    std::array<std::string_view, kKeyCodeCount> identifiers{};
    std::array<std::string_view, kKeyCodeCount> inputNames{};
    // Tells a code that has a row from an unused slot, whose views are empty as well.
    std::array<bool, kKeyCodeCount> known{};
    std::unordered_map<std::string_view, KeyCode> byIdentifier;
    std::unordered_map<std::string_view, KeyCode> byInputName;

    KeyTables() {
        // Reserved up front: the views below point into these strings.
        storage.reserve(2 * kJoystickButtons * (kJoysticks + 1));
        for (const KeyEntry& entry : kFixedKeys) {
            Add(entry.code, entry.identifier, entry.inputName);
        }
        // Names without a stick number; button 19 gets 349, just below the first code of stick 1.
        for (int button = 0; button < kJoystickButtons; ++button) {
            AddGenerated(330 + button, "JoystickButton" + std::to_string(button),
                         "joystick button " + std::to_string(button));
        }
        for (int stick = 1; stick <= kJoysticks; ++stick) {
            for (int button = 0; button < kJoystickButtons; ++button) {
                const std::string n = std::to_string(stick);
                const std::string b = std::to_string(button);
                // Sticks count from 1 but their blocks start at offset 0, hence stick - 1. Stick
                // 3, button 5 gives 350 + 2 * 20 + 5 = 395, named "Joystick3Button5" and "joystick
                // 3 button 5".
                AddGenerated(350 + (stick - 1) * kJoystickButtons + button,
                             "Joystick" + n + "Button" + b, "joystick " + n + " button " + b);
            }
        }
        // These two spellings go into the identifier map alone. KeyCodeFromString accepts them,
        // but KeyCodeToString never returns them.
        byIdentifier.emplace("RightApple", KeyCode::RightApple);
        byIdentifier.emplace("LeftApple", KeyCode::LeftApple);
    }

    // The code indexes the arrays unchecked, so it must lie in 0 to kKeyCodeCount - 1. The text
    // behind both views must outlive the tables. If a code or name came twice, the arrays would
    // keep the last row, but the maps would keep the first, as emplace does not overwrite.
    void Add(KeyCode code, std::string_view identifier, std::string_view inputName) {
        const int value = static_cast<int>(code);
        known[value] = true;
        identifiers[value] = identifier;
        inputNames[value] = inputName;
        byIdentifier.emplace(identifier, code);
        // An empty input name stays out of the map, so no code can be found by empty text.
        if (!inputName.empty()) byInputName.emplace(inputName, code);
    }

    // Moves both names into storage before viewing them, since the parameters die on return. The
    // view taken before the second push_back stays valid only because the constructor reserved
    // enough room.
    void AddGenerated(int value, std::string identifier, std::string inputName) {
        storage.push_back(std::move(identifier));
        std::string_view id = storage.back();
        storage.push_back(std::move(inputName));
        Add(static_cast<KeyCode>(value), id, storage.back());
    }
};

// A function-local static is constructed once, on the first call, even if several threads arrive
// together. It is handed out by reference because the views in a copy would still point into the
// original's strings.
const KeyTables& Tables() {
    static const KeyTables tables;
    return tables;
}

}  // namespace

// The range test comes first, so a negative or too large value never reaches the array.
bool IsKnownKeyCode(int value) {
    return value >= 0 && value < kKeyCodeCount && Tables().known[value];
}

std::string_view KeyCodeToString(KeyCode code) {
    const int value = static_cast<int>(code);
    return IsKnownKeyCode(value) ? Tables().identifiers[value] : std::string_view{};
}

// Case matters here, unlike for input names: "Space" is found, "space" is not.
std::optional<KeyCode> KeyCodeFromString(std::string_view name) {
    const auto& map = Tables().byIdentifier;
    auto it = map.find(name);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::string_view KeyCodeToInputName(KeyCode code) {
    const int value = static_cast<int>(code);
    return IsKnownKeyCode(value) ? Tables().inputNames[value] : std::string_view{};
}

std::optional<KeyCode> KeyCodeFromInputName(std::string_view name) {
    const auto& map = Tables().byInputName;
    // Polled every frame by name, so the usual lowercase spelling is found without copying.
    if (auto it = map.find(name); it != map.end()) return it->second;
    // Callers write "Left Ctrl" as often as "left ctrl".
    std::string lower(name);
    // Only A to Z change, independent of the locale: "Page Up" becomes "page up", and other bytes
    // stay as they are.
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // The map is searched through a temporary view of lower, but what is returned is a code, so
    // nothing refers to the local string afterwards.
    auto it = map.find(lower);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
