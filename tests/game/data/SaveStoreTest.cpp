/*
 * Runs SaveStore with values inside and outside its limits and checks what it stores, clamps,
 * ignores or refuses by throwing. Results are read back through the getters, and the dirty flag of
 * SaveData tells whether a call wrote something. Coins, levels, characters and flags belong to the
 * current slot, so SetCurrentSlot decides where the calls after it land. The fixture installs shop
 * terms before a test and removes the static hooks after it.
 */
#include "game/data/SaveStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Exceptions.h"
#include "game/data/OneTimeFlags.h"
#include "game/data/SaveData.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Shop terms of a character type: a price and a collectible requirement by type.
class FixedTerms : public CharacterTerms {
  public:
    FixedTerms(int price, int progress) : price_(price), progress_(progress) {}
    int GetPrice() const override { return price_; }
    int GetRequiredProgress() const override { return progress_; }

  private:
    int price_;
    int progress_;
};

class CountingHub : public InputChangedTarget {
  public:
    void RaiseInputChanged() override { ++raised; }
    int raised = 0;
};

// The hub lookup used below is a lambda without captures, so it finds the hub through this
// pointer. Null means that there is no hub.
CountingHub* hub = nullptr;

class SaveStoreTest : public testing::GameTest {
  protected:
    SaveStoreTest() {
        // Character t costs 10 * t coins and needs t / 2 collectibles.
        SaveStore::SetCharacterTermsFactory(
            [](int type) { return std::make_unique<FixedTerms>(10 * type, type / 2); });
    }
    // The factory and the lookup are static and would otherwise outlast the test. The pointer is
    // cleared with them, because a CountingHub lives on the stack of a test body that has ended by
    // now.
    ~SaveStoreTest() override {
        SaveStore::SetCharacterTermsFactory(nullptr);
        SaveStore::SetInputHubLookup(nullptr);
        hub = nullptr;
    }
};

// Both levels stay within 0..30, but the last level follows the current one only when that is not
// 0. The rows build on each other: after 5, setting 0 leaves the last level at 5; after 35 is
// stored as 30, setting -2 gives current level 0 and leaves the last level at 30.
TEST_F(SaveStoreTest, CurrentAndLastLevelsAreClampedAndLinked) {
    struct Case {
        int set;
        int current;
        int last;
    };
    for (const Case& c :
         {Case{5, 5, 5}, Case{0, 0, 5}, Case{35, 30, 30}, Case{-2, 0, 30}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.set);
        SaveStore::SetCurrentLevel(c.set);
        EXPECT_EQ(SaveStore::CurrentLevel(), c.current);
        EXPECT_EQ(SaveStore::GetLastLevel(), c.last);
    }
    for (const auto& [set, stored] : {std::pair{45, 30}, std::pair{-3, 0}, std::pair{12, 12}}) {
        SaveStore::SetHighestLevel(set);
        EXPECT_EQ(SaveStore::GetHighestLevel(), stored) << set;
    }
}

// Characters 0 and 1 are the starters. They are written into the current slot by a query, so even
// asking about character 17 changes the save data.
TEST_F(SaveStoreTest, TheStarterCharactersAreAlwaysUnlockedAndTypesAreClamped) {
    EXPECT_FALSE(SaveData::Instance().IsDirty());
    EXPECT_FALSE(SaveStore::IsCharacterUnlocked(17));
    EXPECT_TRUE(SaveData::Instance().IsDirty()) << "the first query writes the starters";
    EXPECT_TRUE(SaveStore::IsCharacterUnlocked(-1)) << "character 0";
    EXPECT_EQ(SaveStore::CountUnlockedCharacters(), 2);

    // Type 40 is clamped to 17, the highest type.
    SaveStore::SetCharacterUnlocked(40, true);
    EXPECT_TRUE(SaveStore::IsCharacterUnlocked(17));
    // Locking a starter does not last, since the next query unlocks it again. The count is then 3:
    // characters 0, 1 and 17.
    SaveStore::SetCharacterUnlocked(1, false);
    EXPECT_TRUE(SaveStore::IsCharacterUnlocked(1));
    EXPECT_EQ(SaveStore::CountUnlockedCharacters(), 3);

    SaveStore::SetCurrentSlot(1);
    EXPECT_FALSE(SaveStore::IsCharacterUnlocked(17)) << "unlocks belong to their slot";
}

TEST_F(SaveStoreTest, ACharacterCanBeUnlockedWithItsPriceAndItsCollectibles) {
    // Character 6: 60 coins and 3 collectibles.
    for (int level : {1, 2, 3})
        SaveStore::SetLevelCollectible(level, true);
    struct Case {
        int coins;
        bool can;
    };
    // Exactly the price is enough and one coin less is not. The last row leaves 500 coins in the
    // slot, which the checks after the loop rely on.
    for (const Case& c : {Case{60, true}, Case{59, false}, Case{500, true}}) {
        SaveStore::SetCoins(c.coins);
        EXPECT_EQ(SaveStore::CanUnlockCharacter(6), c.can) << c.coins;
    }
    SaveStore::SetLevelCollectible(3, false);
    EXPECT_FALSE(SaveStore::CanUnlockCharacter(6)) << "one collectible short";
    EXPECT_TRUE(SaveStore::CanUnlockCharacter(0)) << "unlocked and free still answers true";
    EXPECT_TRUE(SaveStore::CanUnlockCharacter(-5)) << "clamped to character 0";

    // With 500 coins and 2 collectibles, characters up to 5 are affordable; unlock them all.
    for (int type = 2; type <= 5; ++type) {
        // The check runs before the unlock, so on the last pass only character 5 keeps the answer
        // true: it costs 50 coins and needs 5 / 2 = 2 collectibles. After that, what is still
        // locked starts at type 6 and needs at least 3.
        EXPECT_TRUE(SaveStore::AnyCharacterUnlockable());
        SaveStore::SetCharacterUnlocked(type, true);
    }
    EXPECT_FALSE(SaveStore::AnyCharacterUnlockable());
}

// Prices come from the installed factory and not from the save data. Without it there is nothing
// to compare against, and the question throws instead of answering false.
TEST_F(SaveStoreTest, WithoutTheRosterTheShopQuestionsRaise) {
    SaveStore::SetCharacterTermsFactory(nullptr);
    EXPECT_THROW(SaveStore::CanUnlockCharacter(3), engine::InvalidOperationException);
}

// The two ends of the level range behave differently: below 1 a read gives false and a write is
// dropped, while above 30 both throw.
TEST_F(SaveStoreTest, LevelsBelowOneAreIgnoredAndLevelsAboveThirtyRaise) {
    EXPECT_FALSE(SaveStore::GetLevelCollectible(0));
    SaveStore::SetLevelCollectible(0, true);
    SaveStore::SetLevelCompleted(-4, true);
    EXPECT_FALSE(SaveData::Instance().IsDirty()) << "nothing was stored";
    EXPECT_FALSE(SaveStore::AnyLevelCompleted());

    SaveStore::SetLevelCollectible(30, true);
    SaveStore::SetLevelCollectible(4, true);
    SaveStore::SetLevelCompleted(30, true);
    EXPECT_TRUE(SaveStore::GetLevelCollectible(30));
    EXPECT_TRUE(SaveStore::IsLevelCompleted(30));
    EXPECT_TRUE(SaveStore::AnyLevelCompleted());
    // Levels 30 and 4 make the total of 2. CountCollectibles takes a slot, not a level, and slot 1
    // has received nothing.
    EXPECT_EQ(SaveStore::GetCollectibleTotal(), 2);
    EXPECT_EQ(SaveStore::CountCollectibles(1), 0);

    EXPECT_THROW(SaveStore::GetLevelCollectible(31), engine::IndexOutOfRangeException);
    EXPECT_THROW(SaveStore::SetLevelCompleted(31, true), engine::IndexOutOfRangeException);
}

TEST_F(SaveStoreTest, IndexFaultsRaise) {
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"gamepad player 4", [] { SaveStore::GetGamepadBinding(4, 0); }},
        {"gamepad action 7", [] { SaveStore::SetGamepadBinding(0, 7, 1); }},
        {"key player -1", [] { SaveStore::GetKeyBinding(-1, 0); }},
        {"key action 11", [] { SaveStore::SetKeyBinding(0, 11, 32); }},
        {"player character 4", [] { SaveStore::GetPlayerCharacter(4); }},
        {"slot 4", [] { SaveStore::GetCoinsOf(4); }},
        {"slot -1", [] { SaveStore::IsSlotEmpty(-1); }},
        {"count slot 4", [] { SaveStore::CountCollectibles(4); }},
        {"reset slot 4", [] { SaveStore::ResetSlot(4); }},
        {"touch control 10", [] { SaveStore::GetTouchControlScale(10); }},
        {"touch control -1", [] { SaveStore::SetTouchControlPosition(-1, 0.0f, 0.0f); }},
        {"flag 15", [] { SaveStore::GetOneTimeFlags().GetFlag(15); }},
        {"table 8", [] { SaveStore::GetOneTimeFlags().GetTableEntry(8, 0); }},
        {"entry -1", [] { SaveStore::GetOneTimeFlags().SetTableEntry(0, -1, false); }},
    };
    for (const auto& [name, fault] : faults)
        EXPECT_THROW(fault(), engine::IndexOutOfRangeException) << name;

    // The setter does not check; every operation of the current slot then raises.
    SaveStore::SetCurrentSlot(4);
    // The last two entries show that the slot is checked before the other arguments. In a valid
    // slot, entry 99 of table 4 and the collectible of level 0 would read as false; here they
    // throw.
    const std::vector<std::pair<const char*, std::function<void()>>> slotOperations = {
        {"coins", [] { SaveStore::GetCoins(); }},
        {"level", [] { SaveStore::SetCurrentLevel(3); }},
        {"character", [] { SaveStore::IsCharacterUnlocked(0); }},
        {"flag", [] { SaveStore::GetOneTimeFlags().GetFlag0(); }},
        {"entry past the table", [] { SaveStore::GetOneTimeFlags().GetTableEntry(4, 99); }},
        {"collectible of level 0", [] { SaveStore::GetLevelCollectible(0); }},
    };
    for (const auto& [name, operation] : slotOperations)
        EXPECT_THROW(operation(), engine::IndexOutOfRangeException) << name;
}

TEST_F(SaveStoreTest, OneTimeTableEntriesPastTheirTableAreFalseAndIgnored) {
    // One reference serves the whole test, because the flags look up the current slot at the time
    // of a call.
    OneTimeFlags& flags = SaveStore::GetOneTimeFlags();
    // Index 19 is the last entry of table 4 and starts out true. Past the end, a read gives false
    // and a write changes nothing, whereas a negative index throws.
    EXPECT_TRUE(flags.GetTableEntry(4, 19));
    EXPECT_FALSE(flags.GetTableEntry(4, 20));
    flags.SetTableEntry(4, 25, false);
    EXPECT_FALSE(SaveData::Instance().IsDirty());

    flags.SetFlag3(false);
    flags.SetTableEntry(6, 24, false);
    SaveStore::SetFirstStartPending(false);
    SaveStore::SetCurrentSlot(2);
    flags.SetFlag3(false);
    flags.SetTableEntry(6, 24, false);
    EXPECT_TRUE(flags.GetFlag14());

    // Slot 2 is current here, so slot 0 is the one that shows how far the reset reaches.
    flags.ResetAll();
    EXPECT_TRUE(flags.GetFlag3());
    EXPECT_TRUE(flags.GetTableEntry(6, 24));
    SaveStore::SetCurrentSlot(0);
    EXPECT_FALSE(flags.GetFlag3()) << "flags are reset for the current slot only";
    EXPECT_FALSE(SaveStore::GetFirstStartPending());
    EXPECT_TRUE(flags.GetTableEntry(6, 24)) << "tables are reset for every slot";
}

TEST_F(SaveStoreTest, ResettingASlotLeavesTheOtherSlotsAndTheDeviceSettings) {
    // The values depend on the slot number, so data leaking between slots would show up as a wrong
    // number. Slot 2, for example, gets 102 coins, level 12 and character 5.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SaveStore::SetCurrentSlot(slot);
        SaveStore::SetSlotEmpty(slot, false);
        SaveStore::SetCoins(100 + slot);
        SaveStore::SetCurrentLevel(10 + slot);
        SaveStore::SetHighestLevel(12 + slot);
        SaveStore::SetSlotCharacter(slot + 3);
        SaveStore::SetCharacterUnlocked(9, true);
        SaveStore::SetLevelCollectible(5, true);
        SaveStore::SetLevelCompleted(5, true);
        SaveStore::SetAbilityC(true);
        SaveStore::SetJumpCount(3);
        SaveStore::GetOneTimeFlags().SetFlag7(false);
        SaveStore::GetOneTimeFlags().SetTableEntry(4, 2, false);
    }
    SaveStore::SetMusicVolume(4);
    SaveStore::SetHapticsEnabled(false);
    SaveStore::SetKeyBinding(2, 0, 120);
    SaveStore::SetGamepadBinding(0, 6, 1);
    // Setting the default also moves the control, so x = 40 is expected later although no position
    // is set directly.
    SaveStore::SetTouchControlDefaultPosition(3, 40.0f, 50.0f);
    SaveStore::SetTouchControlScale(3, 1.5f);
    // The current slot differs from the one being reset, which shows that ResetSlot works on its
    // argument and keeps the selection.
    SaveStore::SetCurrentSlot(1);

    SaveStore::ResetSlot(2);

    EXPECT_EQ(SaveStore::CurrentSlot(), 1);
    EXPECT_EQ(SaveStore::GetMusicVolume(), 4);
    EXPECT_FALSE(SaveStore::GetHapticsEnabled());
    EXPECT_EQ(SaveStore::GetKeyBinding(2, 0), 120);
    EXPECT_EQ(SaveStore::GetGamepadBinding(0, 6), 1);
    EXPECT_EQ(SaveStore::GetTouchControlPosition(3).x, 40.0f);
    EXPECT_EQ(SaveStore::GetTouchControlScale(3), 1.5f);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        SaveStore::SetCurrentSlot(slot);
        OneTimeFlags& flags = SaveStore::GetOneTimeFlags();
        if (slot == 2) {
            EXPECT_TRUE(SaveStore::IsSlotEmpty(slot));
            EXPECT_EQ(SaveStore::GetCoins(), 0);
            EXPECT_EQ(SaveStore::CurrentLevel(), 1);
            EXPECT_EQ(SaveStore::GetLastLevel(), 1);
            EXPECT_EQ(SaveStore::GetHighestLevel(), 1);
            EXPECT_EQ(SaveStore::GetSlotCharacter(), 0);
            EXPECT_FALSE(SaveStore::GetLevelCollectible(5));
            EXPECT_FALSE(SaveStore::IsLevelCompleted(5));
            EXPECT_FALSE(SaveStore::HasAbilityC());
            EXPECT_EQ(SaveStore::GetJumpCount(), 1);
            EXPECT_TRUE(flags.GetFlag7());
            EXPECT_TRUE(flags.GetTableEntry(4, 2));
            // The order of these three checks matters. The count is 0 because no starter has been
            // written since the reset; the query for character 9 writes both, and only then does
            // the count give 2.
            EXPECT_EQ(SaveStore::CountUnlockedCharacters(), 0);
            EXPECT_FALSE(SaveStore::IsCharacterUnlocked(9));
            EXPECT_EQ(SaveStore::CountUnlockedCharacters(), 2) << "the starters on the query";
        } else {
            EXPECT_FALSE(SaveStore::IsSlotEmpty(slot));
            EXPECT_EQ(SaveStore::GetCoins(), 100 + slot);
            EXPECT_EQ(SaveStore::CurrentLevel(), 10 + slot);
            EXPECT_EQ(SaveStore::GetHighestLevel(), 12 + slot);
            EXPECT_EQ(SaveStore::GetSlotCharacter(), slot + 3);
            EXPECT_TRUE(SaveStore::IsCharacterUnlocked(9));
            EXPECT_TRUE(SaveStore::GetLevelCollectible(5));
            EXPECT_TRUE(SaveStore::HasAbilityC());
            EXPECT_FALSE(flags.GetFlag7());
            EXPECT_FALSE(flags.GetTableEntry(4, 2));
        }
    }
}

TEST_F(SaveStoreTest, BindingChangesTellTheInputHubEvenWhenUnchanged) {
    SaveStore::SetKeyBinding(0, 0, 120);  // no hub: stored, nobody told
    EXPECT_EQ(SaveStore::GetKeyBinding(0, 0), 120);

    CountingHub counting;
    hub = &counting;
    SaveStore::SetInputHubLookup([]() -> InputChangedTarget* { return hub; });
    // 120 is already stored, yet the call notifies. Together with 121 and the gamepad binding that
    // makes 3.
    SaveStore::SetKeyBinding(0, 0, 120);
    SaveStore::SetKeyBinding(0, 0, 121);
    SaveStore::SetGamepadBinding(3, 6, 9);
    EXPECT_EQ(counting.raised, 3);
    EXPECT_EQ(SaveStore::GetKeyBinding(0, 0), 121);

    // The lookup is still installed but now returns null, which is a different case from having no
    // lookup. The binding must be stored all the same.
    hub = nullptr;  // the hub is gone
    SaveStore::SetGamepadBinding(3, 6, 2);
    EXPECT_EQ(SaveStore::GetGamepadBinding(3, 6), 2);
}

TEST_F(SaveStoreTest, TouchControlsKeepADefaultPositionToReturnTo) {
    EXPECT_EQ(SaveStore::GetTouchControlPosition(0).x, 0.0f);
    SaveStore::SetTouchControlDefaultPosition(0, 120.0f, -80.0f);
    EXPECT_EQ(SaveStore::GetTouchControlPosition(0).x, 120.0f) << "moved to its default";
    // Moving the control leaves its default at (120, -80), so the reset below can bring it back
    // there.
    SaveStore::SetTouchControlPosition(0, 300.0f, 10.0f);
    SaveStore::SetTouchControlScale(0, 0.75f);
    SaveStore::SetCurrentSlot(3);
    EXPECT_EQ(SaveStore::GetTouchControlPosition(0).x, 300.0f) << "shared by every slot";

    SaveStore::ResetTouchControl(0);
    EXPECT_EQ(SaveStore::GetTouchControlScale(0), 1.0f);
    EXPECT_EQ(SaveStore::GetTouchControlPosition(0).x, 120.0f);
    EXPECT_EQ(SaveStore::GetTouchControlPosition(0).y, -80.0f);
}

}  // namespace
}  // namespace game
