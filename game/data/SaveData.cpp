/*
 * Defines the saved settings and progress with their keys and defaults, and repairs values that
 * loading left out of range. The two Create functions build arrays and tables and, on request, add
 * a reset action for each cell to the list of its slot in SaveStore; the constructor uses them for
 * the per-slot members. Those actions hold raw pointers to the properties, so the lists have to be
 * dropped before the properties die, which the destructor takes care of for this object.
 */
#include "game/data/SaveData.h"

#include <string>

#include "engine/util/Debug.h"
#include "engine/util/Formatter.h"
#include "game/data/SaveStore.h"

namespace game {

namespace {

// Indexed by action; the constructor's lambda ignores the player, so each player starts with the
// same bindings.
constexpr std::array<int, kGamepadActionCount> kDefaultGamepadBindings = {8, 10, 12, 5, 13, 11, 9};
// Key code 296 (F15) stands for no key bound.
constexpr int kNoKey = 296;
constexpr std::array<std::array<int, kKeyActionCount>, 2> kDefaultKeyBindings = {{
    {32, 101, 9, 306, 308, 13, 27, 97, 100, 119, 115},
    {256, 265, 257, 259, 263, 271, 266, 260, 262, 264, 261},
}};

// Player 1, action 0 gives 256; player 2 has no row and gets 296 for each action. The action is
// not checked, so it must be below kKeyActionCount.
int DefaultKeyBinding(int player, int action) {
    if (player >= static_cast<int>(kDefaultKeyBindings.size())) return kNoKey;
    return kDefaultKeyBindings[static_cast<std::size_t>(player)][static_cast<std::size_t>(action)];
}

// Builds a player x action table from keys written out in a flat list, player after player,
// instead of from a key format.
template <std::size_t N>
PropertyTable<int> BindingTable(const char* name, const std::array<const char*, N>& keys,
                                int actions, int (*defaultOf)(int, int)) {
    // Requires the list to divide evenly among the players; it does not compare the share with
    // actions, so callers must pass matching values.
    static_assert(N % kPlayerCount == 0);
    return PropertyTable<int>(
        name, kPlayerCount, actions,
        [&keys, actions](int r, int c) {
            // With 7 actions, player 1's action 2 reads keys[1 * 7 + 2] = keys[9]. Capturing keys
            // by reference is enough, as the table calls this only while it is being constructed.
            return std::string(keys[static_cast<std::size_t>(r * actions + c)]);
        },
        defaultOf);
}

// Put a value read back from the file into its range, warning about the repair.
void Repair(orvo::CachedInt32& property, int low, int high, int repaired) {
    const int value = property.Value();
    if (value >= low && value <= high) return;
    engine::Debug::LogWarning(
        engine::Format("SaveData: the saved {0} {1} is outside {2}..{3}; using {4}", property.Key(),
                       value, low, high, repaired));
    property.SetValue(repaired);
}

}  // namespace

// The array is returned by move or in place, and either way its elements keep their addresses,
// which the registered actions depend on.
template <typename T>
PropertyArray<T> SaveData::CreatePropertyArray(const std::string& keyFormat, T defaultValue,
                                               int count, bool registerReset) {
    // The element index doubles as the slot number in the reset lists, so a registering array may
    // not be longer. Arrays indexed by something else, such as touch controls, pass false and skip
    // the limit.
    if (registerReset && count > kSlotCount) {
        throw engine::ArgumentOutOfRangeException(engine::Format(
            "SaveData::CreatePropertyArray: '{0}' has {1} elements; a per-slot array has at most "
            "{2}",
            keyFormat, count, kSlotCount));
    }
    PropertyArray<T> array(
        keyFormat, count, [&keyFormat](int i) { return engine::Format(keyFormat, i); },
        [defaultValue](int) { return defaultValue; });
    if (registerReset) {
        auto& lists = SaveStore::GetSlotResetLists();
        for (int i = 0; i < count; ++i) {
            auto* property = &array.At(i);
            lists[static_cast<std::size_t>(i)].push_back([property] { property->Reset(); });
        }
    }
    return array;
}

// Rows are slots when resets are registered: every cell of row r goes into list r, so a table with
// 3 columns adds 3 actions to each row's list.
template <typename T>
PropertyTable<T> SaveData::CreatePropertyTable(const std::string& keyFormat, T defaultValue,
                                               int rows, int columns, bool registerReset) {
    if (registerReset && rows > kSlotCount) {
        throw engine::ArgumentOutOfRangeException(engine::Format(
            "SaveData::CreatePropertyTable: '{0}' has {1} rows; a per-slot table has at most {2}",
            keyFormat, rows, kSlotCount));
    }
    PropertyTable<T> table(
        keyFormat, rows, columns,
        [&keyFormat](int r, int c) { return engine::Format(keyFormat, r, c); },
        [defaultValue](int, int) { return defaultValue; });
    if (registerReset) {
        auto& lists = SaveStore::GetSlotResetLists();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                auto* property = &table.At(r, c);
                lists[static_cast<std::size_t>(r)].push_back([property] { property->Reset(); });
            }
        }
    }
    return table;
}

// The template bodies are in this .cpp, so other sources can link only to the types listed here; a
// new element type needs its own line.
template PropertyArray<int> SaveData::CreatePropertyArray<int>(const std::string&, int, int, bool);
template PropertyArray<bool> SaveData::CreatePropertyArray<bool>(const std::string&, bool, int,
                                                                 bool);
template PropertyArray<float> SaveData::CreatePropertyArray<float>(const std::string&, float, int,
                                                                   bool);
template PropertyTable<bool> SaveData::CreatePropertyTable<bool>(const std::string&, bool, int, int,
                                                                 bool);
template PropertyTable<float> SaveData::CreatePropertyTable<float>(const std::string&, float, int,
                                                                   int, bool);

// Per-slot members pass true to register for reset. The touch control members pass false, because
// their rows are controls rather than slots, and single properties such as currentSlot are not
// registered here.
SaveData::SaveData()
    : gamepadBindings(
          BindingTable("gamepadBindings", SaveKeys::GamepadBindings, kGamepadActionCount,
                       [](int, int action) {
                           return kDefaultGamepadBindings[static_cast<std::size_t>(action)];
                       })),
      keyBindings(
          BindingTable("keyBindings", SaveKeys::KeyBindings, kKeyActionCount, DefaultKeyBinding)),
      musicVolume(SaveKeys::MusicVolume, 10),
      effectsVolume(SaveKeys::EffectsVolume, 10),
      hapticsEnabled(SaveKeys::HapticsEnabled, true),
      extraOption(SaveKeys::ExtraOption, false),
      layoutPreset(SaveKeys::LayoutPreset, 0),
      slotCharacter(CreatePropertyArray(SaveKeys::SlotCharacter, 0, kSlotCount, true)),
      currentSlot(SaveKeys::CurrentSlot, 0),
      coinsCollected(CreatePropertyArray(SaveKeys::CoinsCollected, 0, kSlotCount, true)),
      coins(CreatePropertyArray(SaveKeys::Coins, 0, kSlotCount, true)),
      currentLevel(CreatePropertyArray(SaveKeys::CurrentLevel, 1, kSlotCount, true)),
      lastLevel(CreatePropertyArray(SaveKeys::LastLevel, 1, kSlotCount, true)),
      highestLevel(CreatePropertyArray(SaveKeys::HighestLevel, 1, kSlotCount, true)),
      charactersUnlocked(CreatePropertyTable(SaveKeys::CharactersUnlocked, false, kSlotCount,
                                             kUnlockableCharacterCount, true)),
      firstStartPending(CreatePropertyArray(SaveKeys::FirstStartPending, true, kSlotCount, true)),
      firstWinBonusPending(
          CreatePropertyArray(SaveKeys::FirstWinBonusPending, true, kSlotCount, true)),
      shopHintPending(CreatePropertyArray(SaveKeys::ShopHintPending, false, kSlotCount, true)),
      slotEmpty(CreatePropertyArray(SaveKeys::SlotEmpty, true, kSlotCount, true)),
      levelCollectibles(CreatePropertyTable(SaveKeys::LevelCollectibles, false, kSlotCount,
                                            kCampaignLevelCount, true)),
      levelsCompleted(CreatePropertyTable(SaveKeys::LevelsCompleted, false, kSlotCount,
                                          kCampaignLevelCount, true)),
      listBadge(SaveKeys::ListBadge, false),
      abilityA(CreatePropertyArray(SaveKeys::AbilityA, false, kSlotCount, true)),
      abilityB(CreatePropertyArray(SaveKeys::AbilityB, false, kSlotCount, true)),
      abilityC(CreatePropertyArray(SaveKeys::AbilityC, false, kSlotCount, true)),
      jumpCount(CreatePropertyArray(SaveKeys::JumpCount, 1, kSlotCount, true)),
      abilityD(CreatePropertyArray(SaveKeys::AbilityD, false, kSlotCount, true)),
      invulnerable(SaveKeys::Invulnerable, false),
      lightOption(SaveKeys::LightOption, true),
      languageIndex(SaveKeys::LanguageIndex, -1),
      highQuality(SaveKeys::HighQuality, true),
      helpPending(SaveKeys::HelpPending, true),
      touchControlScale(
          CreatePropertyArray(SaveKeys::TouchControlScale, 1.0f, kTouchControlCount, false)),
      touchControlPosition(CreatePropertyTable(SaveKeys::TouchControlPosition, 0.0f,
                                               kTouchControlCount, kTouchAxisCount, false)),
      touchControlDefaultPosition(CreatePropertyTable(SaveKeys::TouchControlDefaultPosition, 0.0f,
                                                      kTouchControlCount, kTouchAxisCount, false)) {
}

// The reset lists refer to this object's properties.
SaveData::~SaveData() {
    // The body runs before the members are destroyed, so no listed action still points into this
    // object when they go.
    SaveStore::DropSlotResetLists();
}

SaveData& SaveData::Instance() {
    return GetSettings<SaveData>();
}

void SaveData::Reset() {
    ResetCurrent();
    SaveStore::DropSlotResetLists();
}

void SaveData::OnLoaded() {
    // The saved mutes reach the sound manager, which the host made before the load.
    PersistentSettings::OnLoaded();
    // The slot indexes the per-slot arrays, which throw outside their range; with four slots a
    // saved 4 becomes 0.
    Repair(currentSlot, 0, kSlotCount - 1, 0);
    Repair(languageIndex, -1, 1, -1);
    // Read before the repair to choose the nearer end: -3 becomes 0 and 7 becomes 2. A valid 1
    // also passes 2 as the repaired value, but Repair returns before using it.
    const int preset = layoutPreset.Value();
    Repair(layoutPreset, 0, 2, preset < 0 ? 0 : 2);
}

}  // namespace game
