#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/data/CharacterTerms.h"
#include "game/data/InputChangedTarget.h"
#include "game/data/SaveKeys.h"

namespace game {

class OneTimeFlags;

// The one way into the saved values: static operations on SaveData::Instance. Per-slot operations
// act on CurrentSlot unless they take a slot. Index faults (player, action, slot, a level above
// 30, a one-time table, a current slot outside 0..3) are programming errors and raise
// IndexOutOfRangeException; level and character arguments that the rules clamp never fail.
class SaveStore {
  public:
    SaveStore() = delete;

    // The event ids under which progress is reported to ReportHook::ReportValue.
    static constexpr std::string_view kCoinsCollectedEvent = "coins_collected";
    static constexpr std::string_view kHighestLevelEvent = "highest_level";
    static constexpr std::string_view kUnlockedCharactersEvent = "unlocked_characters";
    static constexpr std::string_view kCollectiblesEvent = "collectibles";

    // Loading and saving.
    // Read the save file into the save data (main file, else its backup, else defaults).
    static void Load();
    // Write the save file when something changed (or always, with force).
    static void Save(bool force = false);

    // Single values.
    static int GetMusicVolume();
    static void SetMusicVolume(int value);
    static int GetEffectsVolume();
    static void SetEffectsVolume(int value);
    static bool GetHapticsEnabled();
    static void SetHapticsEnabled(bool value);
    static bool GetExtraOption();
    static void SetExtraOption(bool value);
    static int GetLayoutPreset();
    static void SetLayoutPreset(int value);
    static int CurrentSlot();
    // Store the current slot unchecked: a slot outside 0..3 raises on the next slot operation.
    static void SetCurrentSlot(int slot);
    static bool GetListBadge();
    static void SetListBadge(bool value);
    static bool GetInvulnerable();
    static void SetInvulnerable(bool value);
    static bool GetLightOption();
    static void SetLightOption(bool value);
    static int GetLanguageIndex();
    static void SetLanguageIndex(int value);
    static bool GetHighQuality();
    static void SetHighQuality(bool value);
    static bool GetHelpPending();
    static void SetHelpPending(bool value);
    static bool GetMenuFlag();
    static void SetMenuFlag(bool value);
    static bool GetLevelVariantFlag();
    static void SetLevelVariantFlag(bool value);

    // Values of the current slot.
    static int GetSlotCharacter();
    static void SetSlotCharacter(int type);
    static int GetCoinsCollected();
    // Store the lifetime coin count, raise the coin achievements to it and report it.
    static void SetCoinsCollected(int total);
    static int GetCoins();
    static void SetCoins(int coins);
    static int CurrentLevel();
    // Store the level clamped to 0..30 as current; a campaign level (not 0) also as the last.
    static void SetCurrentLevel(int level);
    static int GetLastLevel();
    static int GetHighestLevel();
    // Store the level clamped to 0..30 as the highest and report it.
    static void SetHighestLevel(int level);
    static bool GetFirstStartPending();
    static void SetFirstStartPending(bool value);
    static bool GetFirstWinBonusPending();
    static void SetFirstWinBonusPending(bool value);
    static bool GetShopHintPending();
    static void SetShopHintPending(bool value);
    static bool HasAbilityA();
    static void SetAbilityA(bool value);
    static bool HasAbilityB();
    static void SetAbilityB(bool value);
    static bool HasAbilityC();
    static void SetAbilityC(bool value);
    static int GetJumpCount();
    static void SetJumpCount(int value);
    static bool HasAbilityD();
    static void SetAbilityD(bool value);

    // Values of a given slot (0..3).
    static int GetSlotCharacterOf(int slot);
    static int GetCoinsOf(int slot);
    static int GetLastLevelOf(int slot);
    static bool IsSlotEmpty(int slot);
    static void SetSlotEmpty(int slot, bool empty);
    // Return how many of the levels 1..30 have their collectible taken in the slot.
    static int CountCollectibles(int slot);

    // Per player (0..3).
    static int GetGamepadBinding(int player, int action);
    // Store the button and tell the input hub, also when the value did not change.
    static void SetGamepadBinding(int player, int action, int button);
    static int GetKeyBinding(int player, int action);
    // Store the key code and tell the input hub, also when the value did not change.
    static void SetKeyBinding(int player, int action, int keyCode);
    static int GetPlayerCharacter(int player);
    static void SetPlayerCharacter(int player, int type);

    // Levels (1..30) of the current slot; a level below 1 reads false and is never stored.
    static bool GetLevelCollectible(int level);
    // Store whether the level's collectible is taken and report the slot's count.
    static void SetLevelCollectible(int level, bool taken);
    static bool IsLevelCompleted(int level);
    static void SetLevelCompleted(int level, bool completed);
    static int GetCollectibleTotal();
    static bool AnyLevelCompleted();

    // Characters (0..17, clamped) of the current slot; characters 0 and 1 are always unlocked.
    static void UnlockStarterCharacters();
    static bool IsCharacterUnlocked(int type);
    // Store the unlock, advance the all-characters achievement while all are unlocked, report.
    static void SetCharacterUnlocked(int type, bool unlocked);
    static int CountUnlockedCharacters();
    // Build the roster of the buyable characters once (through the roster's record factory).
    static void BuildCharacterRoster();
    // Return whether the slot has the coins and collectibles the character asks for.
    static bool CanUnlockCharacter(int type);
    // Return whether some character not yet unlocked could be unlocked now.
    static bool AnyCharacterUnlockable();

    // One-time flags.
    static OneTimeFlags& GetOneTimeFlags();

    // Touch controls (0..9), shared by every slot.
    static float GetTouchControlScale(int control);
    static void SetTouchControlScale(int control, float scale);
    static engine::Vector2 GetTouchControlPosition(int control);
    static void SetTouchControlPosition(int control, float x, float y);
    // Store the position the control returns to on a layout reset, and move it there.
    static void SetTouchControlDefaultPosition(int control, float x, float y);
    // Put the control back at scale 1 and its default position.
    static void ResetTouchControl(int control);

    // Slot reset.
    using ResetList = std::vector<std::function<void()>>;
    // Return the four slots' lists of reset actions, created on first use.
    static std::array<ResetList, kSlotCount>& GetSlotResetLists();
    // Return every per-slot value of the slot to its default and mark the slot empty.
    static void ResetSlot(int slot);
    // Drop the reset lists (with the save data they refer to).
    static void DropSlotResetLists();

    // Links to the character roster and the input hub, installed by their owners.
    static void SetCharacterTermsFactory(CharacterTermsFactory factory);
    static void SetInputHubLookup(InputHubLookup lookup);

  private:
    friend class OneTimeFlags;
    // Return the current slot; IndexOutOfRangeException outside 0..3.
    static int Slot();
};

}  // namespace game
