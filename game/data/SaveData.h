#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/storage/PersistentSettings.h"
#include "game/data/CharacterTerms.h"
#include "game/data/OneTimeFlags.h"
#include "game/data/PropertyArray.h"
#include "game/data/SaveKeys.h"

namespace game {

// Everything the game keeps between runs, in one settings store: four profile slots (progress,
// coins, unlocks, one-time flags) and the device's volumes, options, bindings and touch layout.
// Values are read and written only through SaveStore; a key is written once its value changes.
class SaveData : public orvo::PersistentSettings {
  public:
    // The character types the four players start with in multi-player games.
    static constexpr std::array<int, kPlayerCount> kInitialPlayerCharacters = {0, 1, 2, 3};

    SaveData();
    ~SaveData() override;

    // Return the one save data, creating and registering it on first use (load it before use).
    static SaveData& Instance();
    // Forget the current save data and the slots' reset lists; the next Instance builds anew.
    static void Reset();

    // Return count properties keyed by the format filled with the index; with registerReset, the
    // reset of element i joins slot i's reset list (so at most kSlotCount elements).
    template <typename T>
    static PropertyArray<T> CreatePropertyArray(const std::string& keyFormat, T defaultValue,
                                                int count, bool registerReset);
    // Return rows x columns properties keyed by the format filled with row and column; with
    // registerReset, the resets of row r join slot r's reset list.
    template <typename T>
    static PropertyTable<T> CreatePropertyTable(const std::string& keyFormat, T defaultValue,
                                                int rows, int columns, bool registerReset);

    PropertyTable<int> gamepadBindings;
    PropertyTable<int> keyBindings;
    orvo::CachedInt32 musicVolume;
    orvo::CachedInt32 effectsVolume;
    orvo::CachedBoolean hapticsEnabled;
    orvo::CachedBoolean extraOption;
    orvo::CachedInt32 layoutPreset;
    PropertyArray<int> slotCharacter;
    std::array<int, kPlayerCount> playerCharacters = kInitialPlayerCharacters;
    orvo::CachedInt32 currentSlot;
    PropertyArray<int> coinsCollected;
    PropertyArray<int> coins;
    bool menuFlag = false;
    PropertyArray<int> currentLevel;
    bool levelVariantFlag = false;
    PropertyArray<int> lastLevel;
    PropertyArray<int> highestLevel;
    PropertyTable<bool> charactersUnlocked;
    // Records of the buyable characters 0..17, built once by SaveStore::BuildCharacterRoster.
    std::vector<std::unique_ptr<CharacterTerms>> characterRoster;
    PropertyArray<bool> firstStartPending;
    PropertyArray<bool> firstWinBonusPending;
    PropertyArray<bool> shopHintPending;
    PropertyArray<bool> slotEmpty;
    PropertyTable<bool> levelCollectibles;
    PropertyTable<bool> levelsCompleted;
    orvo::CachedBoolean listBadge;
    PropertyArray<bool> abilityA;
    PropertyArray<bool> abilityB;
    PropertyArray<bool> abilityC;
    PropertyArray<int> jumpCount;
    PropertyArray<bool> abilityD;
    orvo::CachedBoolean invulnerable;
    orvo::CachedBoolean lightOption;
    orvo::CachedInt32 languageIndex;
    orvo::CachedBoolean highQuality;
    orvo::CachedBoolean helpPending;
    OneTimeFlags oneTimeFlags;
    PropertyArray<float> touchControlScale;
    PropertyTable<float> touchControlPosition;
    PropertyTable<float> touchControlDefaultPosition;

  protected:
    // Repair the values used as indices, which a damaged or foreign file may hold out of range.
    void OnLoaded() override;
};

}  // namespace game
