/*
 * Fixes the sizes of the saved tables and the text key under which each saved value lives in the
 * settings store. The counts also give the lengths of the key arrays, so a count and its key list
 * have to change together: surplus entries do not compile, while missing ones leave null pointers
 * at the end. Keys without a placeholder name one value for the whole device. Keys with
 * placeholders are formats, filled with an index when the properties are created.
 */
#pragma once

#include <array>

namespace game {

// Sizes of the saved containers; the save file's layout depends on them.
inline constexpr int kSlotCount = 4;
// Equal to kSlotCount but independent of it: players index bindings and starting characters, slots
// index saved progress.
inline constexpr int kPlayerCount = 4;
inline constexpr int kGamepadActionCount = 7;
inline constexpr int kKeyActionCount = 11;
inline constexpr int kUnlockableCharacterCount = 18;
inline constexpr int kCampaignLevelCount = 30;
inline constexpr int kTouchControlCount = 10;
inline constexpr int kTouchAxisCount = 2;
inline constexpr int kOneTimeFlagCount = 15;
// The binding tables are stored flat, one key per player and action: 4 * 7 = 28 gamepad cells and
// 4 * 11 = 44 keyboard cells.
inline constexpr int kGamepadBindingCount = kPlayerCount * kGamepadActionCount;
inline constexpr int kKeyBindingCount = kPlayerCount * kKeyActionCount;
// The length of this array also sets the length of SaveKeys::OneTimeTables, so a ninth size needs
// a ninth format there.
inline constexpr std::array<int, 8> kOneTimeTableSizes = {6, 6, 6, 6, 20, 4, 25, 3};

// The keys of every saved value. Saved files depend on these texts, so they never change; a key
// is a path split at '.', and no key is a path prefix of another (a value and an object cannot
// share a node). Formats take the slot, player or control as {0} and a column as {1}.
namespace SaveKeys {

// One key per binding cell, player by player: [player * actions + action].
inline constexpr std::array<const char*, kGamepadBindingCount> GamepadBindings = {
    "pad0.0", "pad0.1", "pad0.2", "pad0.3", "pad0.4", "pad0.5", "pad0.6",
    "pad1.0", "pad1.1", "pad1.2", "pad1.3", "pad1.4", "pad1.5", "pad1.6",
    "pad2.0", "pad2.1", "pad2.2", "pad2.3", "pad2.4", "pad2.5", "pad2.6",
    "pad3.0", "pad3.1", "pad3.2", "pad3.3", "pad3.4", "pad3.5", "pad3.6",
};
// Player 2, action 3 sits at 2 * 11 + 3 = 25, which holds "key2.3". Moving an entry would tie a
// cell to another cell's saved value.
inline constexpr std::array<const char*, kKeyBindingCount> KeyBindings = {
    "key0.0", "key0.1",  "key0.2", "key0.3",  "key0.4", "key0.5",  "key0.6", "key0.7",  "key0.8",
    "key0.9", "key0.10", "key1.0", "key1.1",  "key1.2", "key1.3",  "key1.4", "key1.5",  "key1.6",
    "key1.7", "key1.8",  "key1.9", "key1.10", "key2.0", "key2.1",  "key2.2", "key2.3",  "key2.4",
    "key2.5", "key2.6",  "key2.7", "key2.8",  "key2.9", "key2.10", "key3.0", "key3.1",  "key3.2",
    "key3.3", "key3.4",  "key3.5", "key3.6",  "key3.7", "key3.8",  "key3.9", "key3.10",
};

inline constexpr const char* MusicVolume = "musicVolume";
inline constexpr const char* EffectsVolume = "effectsVolume";
inline constexpr const char* HapticsEnabled = "haptics";
// The text differs from the constant's name. The constant can be renamed freely, but a changed
// text would no longer find the value in existing files.
inline constexpr const char* ExtraOption = "keepOffsetObjects";
inline constexpr const char* LayoutPreset = "touchLayoutPreset";
inline constexpr const char* CurrentSlot = "currentSlot";
inline constexpr const char* ListBadge = "listBadge";
inline constexpr const char* Invulnerable = "invulnerable";
inline constexpr const char* LightOption = "lightLayers";
inline constexpr const char* LanguageIndex = "language";
inline constexpr const char* HighQuality = "highQuality";
inline constexpr const char* HelpPending = "helpPending";

// Slot 2 gives "slot2.character". The values of a slot share the node "slot2", so that bare text
// can never be a key itself.
inline constexpr const char* SlotCharacter = "slot{0}.character";
inline constexpr const char* CoinsCollected = "slot{0}.coinsCollected";
inline constexpr const char* Coins = "slot{0}.coins";
inline constexpr const char* CurrentLevel = "slot{0}.currentLevel";
inline constexpr const char* LastLevel = "slot{0}.lastLevel";
inline constexpr const char* HighestLevel = "slot{0}.highestLevel";
inline constexpr const char* CharactersUnlocked = "slot{0}.unlocked.{1}";
inline constexpr const char* FirstStartPending = "slot{0}.firstStart";
inline constexpr const char* FirstWinBonusPending = "slot{0}.firstWinBonus";
inline constexpr const char* ShopHintPending = "slot{0}.shopHint";
inline constexpr const char* SlotEmpty = "slot{0}.empty";
// The column is the level minus one: level 30 of slot 0 is "slot0.collectible.29".
inline constexpr const char* LevelCollectibles = "slot{0}.collectible.{1}";
inline constexpr const char* LevelsCompleted = "slot{0}.completed.{1}";
inline constexpr const char* AbilityA = "slot{0}.abilityA";
inline constexpr const char* AbilityB = "slot{0}.abilityB";
inline constexpr const char* AbilityC = "slot{0}.abilityC";
inline constexpr const char* JumpCount = "slot{0}.jumps";
inline constexpr const char* AbilityD = "slot{0}.abilityD";

inline constexpr std::array<const char*, kOneTimeFlagCount> OneTimeFlags = {
    "slot{0}.once0",  "slot{0}.once1",  "slot{0}.once2",  "slot{0}.once3",  "slot{0}.once4",
    "slot{0}.once5",  "slot{0}.once6",  "slot{0}.once7",  "slot{0}.once8",  "slot{0}.once9",
    "slot{0}.once10", "slot{0}.once11", "slot{0}.once12", "slot{0}.once13", "slot{0}.once14",
};
// "onceTable0" is a path part of its own, so these keys do not collide with "slot{0}.once0" above.
inline constexpr std::array<const char*, kOneTimeTableSizes.size()> OneTimeTables = {
    "slot{0}.onceTable0.{1}", "slot{0}.onceTable1.{1}", "slot{0}.onceTable2.{1}",
    "slot{0}.onceTable3.{1}", "slot{0}.onceTable4.{1}", "slot{0}.onceTable5.{1}",
    "slot{0}.onceTable6.{1}", "slot{0}.onceTable7.{1}",
};

// Here {0} is the touch control, not a slot, and in the two position formats {1} is the axis:
// "touch3.position.1" is the y of control 3.
inline constexpr const char* TouchControlScale = "touch{0}.scale";
inline constexpr const char* TouchControlPosition = "touch{0}.position.{1}";
inline constexpr const char* TouchControlDefaultPosition = "touch{0}.home.{1}";

}  // namespace SaveKeys

}  // namespace game
