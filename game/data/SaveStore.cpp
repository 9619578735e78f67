/*
 * Carries out the reads and writes of saved values on the one SaveData instance and adds the rules
 * that the raw properties lack. Per-slot calls first pass through Slot(), which checks the stored
 * slot number, and then index the property with it. Setters clamp or translate their argument
 * where needed, store it, and then inform whoever depends on it: achievements, the report hook or
 * the input hub. The reset lists, the roster factory and the hub lookup are held here, outside the
 * save data, and are reached through small accessor functions.
 */
#include "game/data/SaveStore.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/util/Exceptions.h"
#include "framework/core/ReportHook.h"
#include "game/data/AchievementRegistry.h"
#include "game/data/SaveData.h"

namespace game {

namespace {

// Levels count from 1, so the highest level equals the count; characters count from 0, so the last
// one is the count minus one, 17.
constexpr int kMaxLevel = kCampaignLevelCount;
constexpr int kLastCharacter = kUnlockableCharacterCount - 1;

// Asks for the instance on each call instead of keeping a reference, because SaveData::Reset can
// replace it between two calls.
SaveData& Data() {
    return SaveData::Instance();
}

// Never destroyed: the save data drops the lists when it goes, which may be during the static
// destruction at exit, after a function-local static here would already be gone.
std::unique_ptr<std::array<SaveStore::ResetList, kSlotCount>>& ResetLists() {
    // The outer pointer lives until the process ends, while the inner unique_ptr can be emptied by
    // DropSlotResetLists and filled again by GetSlotResetLists.
    static auto* lists = new std::unique_ptr<std::array<SaveStore::ResetList, kSlotCount>>();
    return *lists;
}

// Empty until SetCharacterTermsFactory installs one; BuildCharacterRoster refuses to run before
// that.
CharacterTermsFactory& TermsFactory() {
    static CharacterTermsFactory factory;
    return factory;
}

InputHubLookup& HubLookup() {
    static InputHubLookup lookup = nullptr;
    return lookup;
}

// Does nothing when no lookup is installed or when the lookup finds no hub, so bindings can be
// stored before the input side exists. The hub is looked up on each change rather than remembered.
void NotifyInputChanged() {
    InputHubLookup lookup = HubLookup();
    if (lookup == nullptr) return;
    if (InputChangedTarget* hub = lookup()) hub->RaiseInputChanged();
}

// Column of a campaign level, or -1 for a level below 1; a level above 30 is a programming error.
int LevelColumn(int level) {
    if (level > kMaxLevel) {
        throw engine::IndexOutOfRangeException("SaveStore: level " + std::to_string(level) +
                                               " is above " + std::to_string(kMaxLevel));
    }
    // Level 1 gives column 0 and level 30 gives column 29. Callers must test for -1 before they
    // use the result as an index.
    return level < 1 ? -1 : level - 1;
}

void CheckSlot(int slot) {
    CheckIndex("SaveStore: slot", slot, kSlotCount);
}
void CheckPlayer(int player) {
    CheckIndex("SaveStore: player", player, kPlayerCount);
}

}  // namespace

void SaveStore::Load() {
    Data().Load();
}
void SaveStore::Save(bool force) {
    Data().Save(force);
}

// SetCurrentSlot stores its number unchecked, so the check happens here, each time the slot is
// used.
int SaveStore::Slot() {
    const int slot = CurrentSlot();
    CheckSlot(slot);
    return slot;
}

// Single values.
int SaveStore::GetMusicVolume() {
    return Data().musicVolume.Value();
}
void SaveStore::SetMusicVolume(int value) {
    Data().musicVolume.SetValue(value);
}
int SaveStore::GetEffectsVolume() {
    return Data().effectsVolume.Value();
}
void SaveStore::SetEffectsVolume(int value) {
    Data().effectsVolume.SetValue(value);
}
bool SaveStore::GetHapticsEnabled() {
    return Data().hapticsEnabled.Value();
}
void SaveStore::SetHapticsEnabled(bool value) {
    Data().hapticsEnabled.SetValue(value);
}
bool SaveStore::GetExtraOption() {
    return Data().extraOption.Value();
}
void SaveStore::SetExtraOption(bool value) {
    Data().extraOption.SetValue(value);
}
int SaveStore::GetLayoutPreset() {
    return Data().layoutPreset.Value();
}
void SaveStore::SetLayoutPreset(int value) {
    Data().layoutPreset.SetValue(value);
}
int SaveStore::CurrentSlot() {
    return Data().currentSlot.Value();
}
void SaveStore::SetCurrentSlot(int slot) {
    Data().currentSlot.SetValue(slot);
}
bool SaveStore::GetListBadge() {
    return Data().listBadge.Value();
}
void SaveStore::SetListBadge(bool value) {
    Data().listBadge.SetValue(value);
}
bool SaveStore::GetInvulnerable() {
    return Data().invulnerable.Value();
}
void SaveStore::SetInvulnerable(bool value) {
    Data().invulnerable.SetValue(value);
}
bool SaveStore::GetLightOption() {
    return Data().lightOption.Value();
}
void SaveStore::SetLightOption(bool value) {
    Data().lightOption.SetValue(value);
}
int SaveStore::GetLanguageIndex() {
    return Data().languageIndex.Value();
}
void SaveStore::SetLanguageIndex(int value) {
    Data().languageIndex.SetValue(value);
}
bool SaveStore::GetHighQuality() {
    return Data().highQuality.Value();
}
void SaveStore::SetHighQuality(bool value) {
    Data().highQuality.SetValue(value);
}
bool SaveStore::GetHelpPending() {
    return Data().helpPending.Value();
}
void SaveStore::SetHelpPending(bool value) {
    Data().helpPending.SetValue(value);
}
// A plain member without a key: the flag is not written to the save file and lasts only as long as
// the save data object. The level variant flag below works the same way.
bool SaveStore::GetMenuFlag() {
    return Data().menuFlag;
}
void SaveStore::SetMenuFlag(bool value) {
    Data().menuFlag = value;
}
bool SaveStore::GetLevelVariantFlag() {
    return Data().levelVariantFlag;
}
void SaveStore::SetLevelVariantFlag(bool value) {
    Data().levelVariantFlag = value;
}

// Values of the current slot.
int SaveStore::GetSlotCharacter() {
    return Data().slotCharacter.Get(Slot());
}
void SaveStore::SetSlotCharacter(int type) {
    Data().slotCharacter.Set(Slot(), type);
}
int SaveStore::GetCoinsCollected() {
    return Data().coinsCollected.Get(Slot());
}

void SaveStore::SetCoinsCollected(int total) {
    Data().coinsCollected.Set(Slot(), total);
    // The achievements only rise, so a lower total leaves them where they are.
    for (const auto& coins :
         {AchievementRegistry::GetCoins500(), AchievementRegistry::GetCoins2500(),
          AchievementRegistry::GetCoins10000()}) {
        // Each of the three achievements gets the same full total, not the amount gained since the
        // last call.
        coins->SetProgress(total);
    }
    orvo::ReportHook::ReportValue(kCoinsCollectedEvent, total);
}

int SaveStore::GetCoins() {
    return Data().coins.Get(Slot());
}
// Separate from the lifetime count: spending coins through this setter leaves GetCoinsCollected
// and the coin achievements unchanged.
void SaveStore::SetCoins(int coins) {
    Data().coins.Set(Slot(), coins);
}
int SaveStore::CurrentLevel() {
    return Data().currentLevel.Get(Slot());
}

void SaveStore::SetCurrentLevel(int level) {
    const int slot = Slot();
    // A level of 35 becomes 30 and -2 becomes 0, so unlike LevelColumn this never raises for a
    // level that is too high.
    const int v = std::clamp(level, 0, kMaxLevel);
    Data().currentLevel.Set(slot, v);
    // Level 0 is the endless mode; the last campaign level stays.
    if (v != 0) Data().lastLevel.Set(slot, v);
}

int SaveStore::GetLastLevel() {
    return Data().lastLevel.Get(Slot());
}
int SaveStore::GetHighestLevel() {
    return Data().highestLevel.Get(Slot());
}

// Replaces the stored value even when the new level is lower; a caller that wants a maximum must
// compare with GetHighestLevel first.
void SaveStore::SetHighestLevel(int level) {
    Data().highestLevel.Set(Slot(), std::clamp(level, 0, kMaxLevel));
    // Reads the value back so that the clamped level is reported: an argument of 40 is reported as
    // 30.
    orvo::ReportHook::ReportValue(kHighestLevelEvent, GetHighestLevel());
}

bool SaveStore::GetFirstStartPending() {
    return Data().firstStartPending.Get(Slot());
}
void SaveStore::SetFirstStartPending(bool value) {
    Data().firstStartPending.Set(Slot(), value);
}
bool SaveStore::GetFirstWinBonusPending() {
    return Data().firstWinBonusPending.Get(Slot());
}
void SaveStore::SetFirstWinBonusPending(bool value) {
    Data().firstWinBonusPending.Set(Slot(), value);
}
bool SaveStore::GetShopHintPending() {
    return Data().shopHintPending.Get(Slot());
}
void SaveStore::SetShopHintPending(bool value) {
    Data().shopHintPending.Set(Slot(), value);
}
bool SaveStore::HasAbilityA() {
    return Data().abilityA.Get(Slot());
}
void SaveStore::SetAbilityA(bool value) {
    Data().abilityA.Set(Slot(), value);
}
bool SaveStore::HasAbilityB() {
    return Data().abilityB.Get(Slot());
}
void SaveStore::SetAbilityB(bool value) {
    Data().abilityB.Set(Slot(), value);
}
bool SaveStore::HasAbilityC() {
    return Data().abilityC.Get(Slot());
}
void SaveStore::SetAbilityC(bool value) {
    Data().abilityC.Set(Slot(), value);
}
int SaveStore::GetJumpCount() {
    return Data().jumpCount.Get(Slot());
}
void SaveStore::SetJumpCount(int value) {
    Data().jumpCount.Set(Slot(), value);
}
bool SaveStore::HasAbilityD() {
    return Data().abilityD.Get(Slot());
}
void SaveStore::SetAbilityD(bool value) {
    Data().abilityD.Set(Slot(), value);
}

// Values of a given slot.
int SaveStore::GetSlotCharacterOf(int slot) {
    return Data().slotCharacter.Get(slot);
}
int SaveStore::GetCoinsOf(int slot) {
    return Data().coins.Get(slot);
}
int SaveStore::GetLastLevelOf(int slot) {
    return Data().lastLevel.Get(slot);
}
bool SaveStore::IsSlotEmpty(int slot) {
    return Data().slotEmpty.Get(slot);
}
void SaveStore::SetSlotEmpty(int slot, bool empty) {
    Data().slotEmpty.Set(slot, empty);
}

// Takes the slot as an argument, so it can count for a slot that is not the current one. The
// columns 0..29 stand for the levels 1..30.
int SaveStore::CountCollectibles(int slot) {
    CheckSlot(slot);
    int count = 0;
    for (int c = 0; c < kCampaignLevelCount; ++c) {
        if (Data().levelCollectibles.Get(slot, c)) ++count;
    }
    return count;
}

// Per player.
int SaveStore::GetGamepadBinding(int player, int action) {
    return Data().gamepadBindings.Get(player, action);
}

void SaveStore::SetGamepadBinding(int player, int action, int button) {
    Data().gamepadBindings.Set(player, action, button);
    // Comes after the store, so that a hub which reads the binding back during the call gets the
    // new value.
    NotifyInputChanged();
}

int SaveStore::GetKeyBinding(int player, int action) {
    return Data().keyBindings.Get(player, action);
}

void SaveStore::SetKeyBinding(int player, int action, int keyCode) {
    Data().keyBindings.Set(player, action, keyCode);
    NotifyInputChanged();
}

// The characters of the players sit in a plain array that is not saved and starts as 0, 1, 2, 3.
// Its operator[] does not check the index, so CheckPlayer has to come first.
int SaveStore::GetPlayerCharacter(int player) {
    CheckPlayer(player);
    return Data().playerCharacters[static_cast<std::size_t>(player)];
}

void SaveStore::SetPlayerCharacter(int player, int type) {
    CheckPlayer(player);
    Data().playerCharacters[static_cast<std::size_t>(player)] = type;
}

// Levels of the current slot.
bool SaveStore::GetLevelCollectible(int level) {
    const int slot = Slot();
    const int column = LevelColumn(level);
    // The column test comes first and keeps -1 away from the table. Slot and level have been
    // checked by then, so a bad slot or level 31 raises even though level 0 just reads false.
    return column >= 0 && Data().levelCollectibles.Get(slot, column);
}

void SaveStore::SetLevelCollectible(int level, bool taken) {
    const int slot = Slot();
    const int column = LevelColumn(level);
    // A level below 1 leaves before the report as well, so no event is sent for it.
    if (column < 0) return;
    Data().levelCollectibles.Set(slot, column, taken);
    // Counted after the store, so the reported number already includes this change.
    orvo::ReportHook::ReportValue(kCollectiblesEvent, CountCollectibles(slot));
}

bool SaveStore::IsLevelCompleted(int level) {
    const int slot = Slot();
    const int column = LevelColumn(level);
    return column >= 0 && Data().levelsCompleted.Get(slot, column);
}

void SaveStore::SetLevelCompleted(int level, bool completed) {
    const int slot = Slot();
    const int column = LevelColumn(level);
    if (column >= 0) Data().levelsCompleted.Set(slot, column, completed);
}

int SaveStore::GetCollectibleTotal() {
    return CountCollectibles(Slot());
}

bool SaveStore::AnyLevelCompleted() {
    const int slot = Slot();
    for (int c = 0; c < kCampaignLevelCount; ++c) {
        if (Data().levelsCompleted.Get(slot, c)) return true;
    }
    return false;
}

// Characters of the current slot.
void SaveStore::UnlockStarterCharacters() {
    const int slot = Slot();
    Data().charactersUnlocked.Set(slot, 0, true);
    Data().charactersUnlocked.Set(slot, 1, true);
}

bool SaveStore::IsCharacterUnlocked(int type) {
    // This query can therefore change the save data: it stores the two starter unlocks before it
    // reads.
    UnlockStarterCharacters();
    // Out-of-range types read the nearest end: 25 answers for character 17, and -1 for character
    // 0, which is unlocked.
    return Data().charactersUnlocked.Get(Slot(), std::clamp(type, 0, kLastCharacter));
}

void SaveStore::SetCharacterUnlocked(int type, bool unlocked) {
    Data().charactersUnlocked.Set(Slot(), std::clamp(type, 0, kLastCharacter), unlocked);
    // Must follow the store, since that may have locked character 0 or 1, and must precede the
    // count, which would otherwise miss them.
    UnlockStarterCharacters();
    // On every call while all are unlocked; the record stops at its target.
    if (CountUnlockedCharacters() == kUnlockableCharacterCount) {
        AchievementRegistry::Advance(AchievementRegistry::GetAllCharacters());
    }
    orvo::ReportHook::ReportValue(kUnlockedCharactersEvent, CountUnlockedCharacters());
}

// Counts the table as stored. It does not unlock the starter characters itself, so they count only
// once UnlockStarterCharacters has run for the slot.
int SaveStore::CountUnlockedCharacters() {
    const int slot = Slot();
    int count = 0;
    for (int c = 0; c < kUnlockableCharacterCount; ++c) {
        if (Data().charactersUnlocked.Get(slot, c)) ++count;
    }
    return count;
}

void SaveStore::BuildCharacterRoster() {
    SaveData& data = Data();
    // The roster is kept once built, so a factory installed later has no effect on it until the
    // save data is created anew.
    if (!data.characterRoster.empty()) return;
    const CharacterTermsFactory& factory = TermsFactory();
    if (!factory) {
        throw engine::InvalidOperationException(
            "SaveStore::BuildCharacterRoster: no character roster is installed");
    }
    // Filled locally and moved into the save data at the end. If the factory throws or returns
    // null for some type, the member stays empty and the next call starts over.
    std::vector<std::unique_ptr<CharacterTerms>> roster;
    roster.reserve(kUnlockableCharacterCount);
    for (int type = 0; type < kUnlockableCharacterCount; ++type) {
        auto record = factory(type);
        if (!record) {
            throw engine::NullReferenceException(
                "SaveStore::BuildCharacterRoster: no record for character " + std::to_string(type));
        }
        // Pushed in order of type, so the position in the roster is the character type;
        // CanUnlockCharacter relies on this.
        roster.push_back(std::move(record));
    }
    data.characterRoster = std::move(roster);
}

// Judges cost and progress only, without asking whether the character is already unlocked;
// AnyCharacterUnlockable makes that test itself.
bool SaveStore::CanUnlockCharacter(int type) {
    BuildCharacterRoster();
    const CharacterTerms& record =
        *Data().characterRoster[static_cast<std::size_t>(std::clamp(type, 0, kLastCharacter))];
    // Having exactly the price is enough: with a price of 100, 100 coins pass and 99 fail. The
    // collectibles below are compared the same way.
    if (record.GetPrice() > GetCoins()) return false;
    return CountCollectibles(Slot()) >= record.GetRequiredProgress();
}

bool SaveStore::AnyCharacterUnlockable() {
    bool any = false;
    for (int type = 0; type < kUnlockableCharacterCount; ++type) {
        // Characters already unlocked are skipped before their price is looked at.
        // IsCharacterUnlocked also unlocks 0 and 1, so these two never make the answer true.
        if (!IsCharacterUnlocked(type) && CanUnlockCharacter(type)) any = true;
    }
    return any;
}

// The reference points into the current save data, so fetch it again after SaveData::Reset instead
// of keeping it.
OneTimeFlags& SaveStore::GetOneTimeFlags() {
    return Data().oneTimeFlags;
}

// Touch controls.
float SaveStore::GetTouchControlScale(int control) {
    return Data().touchControlScale.Get(control);
}

void SaveStore::SetTouchControlScale(int control, float scale) {
    Data().touchControlScale.Set(control, scale);
}

// Column 0 of the table is x and column 1 is y, in both position tables.
engine::Vector2 SaveStore::GetTouchControlPosition(int control) {
    auto& position = Data().touchControlPosition;
    return {position.Get(control, 0), position.Get(control, 1)};
}

void SaveStore::SetTouchControlPosition(int control, float x, float y) {
    auto& position = Data().touchControlPosition;
    position.Set(control, 0, x);
    position.Set(control, 1, y);
}

void SaveStore::SetTouchControlDefaultPosition(int control, float x, float y) {
    auto& home = Data().touchControlDefaultPosition;
    home.Set(control, 0, x);
    home.Set(control, 1, y);
    // Setting a default also overwrites a position the control was moved to before, so call this
    // before applying a custom position.
    SetTouchControlPosition(control, x, y);
}

// Reads the default position and leaves it as it is, so it can be repeated with the same result.
void SaveStore::ResetTouchControl(int control) {
    SaveData& data = Data();
    data.touchControlScale.Set(control, 1.0f);
    for (int axis = 0; axis < kTouchAxisCount; ++axis) {
        data.touchControlPosition.Set(control, axis,
                                      data.touchControlDefaultPosition.Get(control, axis));
    }
}

// Slot reset.
std::array<SaveStore::ResetList, kSlotCount>& SaveStore::GetSlotResetLists() {
    auto& lists = ResetLists();
    // Runs on first use and again after DropSlotResetLists. The new lists are empty until
    // properties register their resets.
    if (!lists) lists = std::make_unique<std::array<ResetList, kSlotCount>>();
    return *lists;
}

void SaveStore::ResetSlot(int slot) {
    CheckSlot(slot);
    // Without this call, a reset before any other access would find empty lists and change nothing
    // but the empty mark.
    Data();  // the save data fills the lists as it is built
    for (const auto& reset : GetSlotResetLists()[static_cast<std::size_t>(slot)])
        reset();
    // Comes last, so that no reset action can overwrite the mark.
    SetSlotEmpty(slot, true);
}

void SaveStore::DropSlotResetLists() {
    // Frees the four lists with their actions. The accessor itself stays usable, and
    // GetSlotResetLists makes a fresh set when asked.
    ResetLists().reset();
}

void SaveStore::SetCharacterTermsFactory(CharacterTermsFactory factory) {
    TermsFactory() = std::move(factory);
}

// Passing null is allowed and turns the notifications about changed bindings off.
void SaveStore::SetInputHubLookup(InputHubLookup lookup) {
    HubLookup() = lookup;
}

}  // namespace game
