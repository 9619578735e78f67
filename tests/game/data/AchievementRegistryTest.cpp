/*
 * Exercises the achievement records from three sides: the ordered list of the service, the getters
 * of the registry, and the save store, whose setters push progress into them. The 30 level records
 * take list indexes 0 to 29 and the named ones follow from index 30, so a getter and a list entry
 * are compared as the same record. Progress is shared state: a change made through one side is
 * read back through another, and the last test follows one completion through the change handler
 * into the next.
 */
#include "game/data/AchievementRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/util/Formatter.h"
#include "framework/core/FrameworkSettings.h"
#include "framework/services/GameCenterRecordLists.h"
#include "framework/services/GameCenterService.h"
#include "game/data/SaveStore.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// The service as the start-up leaves it: every record registered, then the service started (a
// completion asks the started service for a sync).
class AchievementRegistryTest : public testing::GameTest {
  protected:
    AchievementRegistryTest() { StartServices(); }
    // Static and apart from the constructor so that a test can run it again after a restart. It is
    // a void function because ASSERT_TRUE returns on failure, which a constructor does not allow.
    static void StartServices() {
        AchievementRegistry::RegisterAll();
        orvo::GameCenterService::Initialize();
        ASSERT_TRUE(orvo::GameCenterService::IsInitialized());
    }
    // The id is the app id, a dot and the name. Key() has the fixed prefix "achievements." in
    // place of the app id.
    static std::string IdOf(std::string_view name) {
        return orvo::FrameworkSettings::Current().appId + "." + std::string(name);
    }
    static void Complete(const AchievementRegistry::Record& record) {
        record->SetProgress(record->Max());
    }
};

TEST_F(AchievementRegistryTest, StartUpRegistersTheLevelsThenTheNamedOnesEachMadeOnce) {
    const orvo::AchievementList& list = orvo::GameCenterService::Achievements();
    // 30 level records and 36 named ones. It is an ASSERT because the loops below index the list
    // up to 65.
    ASSERT_EQ(list.Count(), 66);
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE(level);
        // Level numbers start at 1 and list indexes at 0, so level 30 is at index 29.
        const auto& record = list.At(level - 1);
        EXPECT_EQ(record, AchievementRegistry::GetLevel(level));
        // The number is padded to two digits, so level 7 has the name level07.
        EXPECT_EQ(record->Id(), IdOf(engine::Format("level{0:D2}", level)));
        EXPECT_EQ(record->Min(), 0);
        EXPECT_EQ(record->Max(), 1);
        EXPECT_EQ(record->Step(), 0);
        EXPECT_EQ(record->GroupName(), record->Id() + ".group") << "no group";
    }
    struct Expected {
        AchievementRegistry::Record (*get)();
        int target;
        // Null marks a record that shares no group; such a record reports its own id followed by
        // ".group".
        const char* group;
    };
    // Row i is checked against list index 30 + i and against kNamed[i], so the rows must stay in
    // registration order: a record inserted in the middle needs its row, its kNamed entry and its
    // registration at the same place.
    const Expected named[] = {
        {AchievementRegistry::GetAllLevelsBonus, 1, nullptr},
        {AchievementRegistry::GetAbilityItem1, 1, nullptr},
        {AchievementRegistry::GetAbilityItem2, 1, nullptr},
        {AchievementRegistry::GetAbilityItem3, 1, nullptr},
        {AchievementRegistry::GetAbilityItem4, 1, nullptr},
        {AchievementRegistry::GetAbilityItem5, 1, nullptr},
        {AchievementRegistry::GetFollowerEvent, 1, nullptr},
        {AchievementRegistry::GetLevelEnded1, 1, "levelsEnded"},
        {AchievementRegistry::GetLevelEnded3, 3, "levelsEnded"},
        {AchievementRegistry::GetLevelEnded5, 5, "levelsEnded"},
        {AchievementRegistry::GetBossDefeated1, 1, "bossesDefeated"},
        {AchievementRegistry::GetBossDefeated3, 3, "bossesDefeated"},
        {AchievementRegistry::GetBossDefeated6, 6, "bossesDefeated"},
        {AchievementRegistry::GetLastLevelComplete, 1, nullptr},
        {AchievementRegistry::GetAllAchievements, 1, nullptr},
        {AchievementRegistry::GetSpecialItem1, 1, "specialItems"},
        {AchievementRegistry::GetSpecialItem5, 5, "specialItems"},
        {AchievementRegistry::GetSpecialItem10, 10, "specialItems"},
        {AchievementRegistry::GetSpecialItem20, 20, "specialItems"},
        {AchievementRegistry::GetSpecialItem30, 30, "specialItems"},
        {AchievementRegistry::GetCharacterBoughtA, 1, nullptr},
        {AchievementRegistry::GetCharacterBoughtB, 1, nullptr},
        {AchievementRegistry::GetCharacterBoughtC, 1, nullptr},
        {AchievementRegistry::GetDeaths, 666, nullptr},
        {AchievementRegistry::GetStuckEscapes, 333, nullptr},
        {AchievementRegistry::GetBlocksBroken, 1000, nullptr},
        {AchievementRegistry::GetBounces, 1000, nullptr},
        {AchievementRegistry::GetArmourMaxed, 1, nullptr},
        {AchievementRegistry::GetShopPurchase, 1, nullptr},
        {AchievementRegistry::GetFinishWithoutCheckpoint, 1, nullptr},
        {AchievementRegistry::GetFinishDefaultCharacter, 1, nullptr},
        {AchievementRegistry::GetUnusedAchievement, 1, nullptr},
        {AchievementRegistry::GetAllCharacters, 1, nullptr},
        {AchievementRegistry::GetCoins500, 500, "coins"},
        {AchievementRegistry::GetCoins2500, 2500, "coins"},
        {AchievementRegistry::GetCoins10000, 10000, "coins"},
    };
    // A raised kNamedCount without a new row here stops the build, so a named record cannot go
    // unchecked.
    static_assert(std::size(named) == AchievementRegistry::kNamedCount);
    for (std::size_t i = 0; i < std::size(named); ++i) {
        SCOPED_TRACE(i);
        const auto record = named[i].get();
        EXPECT_EQ(record, list.At(30 + static_cast<int>(i))) << "registration order";
        EXPECT_EQ(record, named[i].get()) << "made once";
        EXPECT_EQ(record->Id(), IdOf(AchievementRegistry::kNamed[i].name));
        EXPECT_EQ(record->Key(),
                  "achievements." + std::string(AchievementRegistry::kNamed[i].name));
        EXPECT_EQ(record->Min(), 0);
        EXPECT_EQ(record->Max(), named[i].target);
        EXPECT_EQ(record->GroupName(), named[i].group ? named[i].group : record->Id() + ".group");
    }
}

// Level numbers are clamped to 1 to 30: 0 and -7 give the record of level 1, and 31 gives that of
// level 30. Level 2 differing from level 1 shows that numbers inside the range are left alone.
TEST_F(AchievementRegistryTest, LevelsOutsideTheCampaignShareItsEndAchievements) {
    EXPECT_EQ(AchievementRegistry::GetLevel(0), AchievementRegistry::GetLevel(1));
    EXPECT_EQ(AchievementRegistry::GetLevel(-7), AchievementRegistry::GetLevel(1));
    EXPECT_EQ(AchievementRegistry::GetLevel(31), AchievementRegistry::GetLevel(30));
    EXPECT_NE(AchievementRegistry::GetLevel(2), AchievementRegistry::GetLevel(1));

    // 29 of the 30 levels are completed first, so the last one, reached through the clamped number
    // 31, decides the result.
    for (int level = 1; level <= 29; ++level)
        Complete(AchievementRegistry::GetLevel(level));
    EXPECT_FALSE(AchievementRegistry::AllLevelsComplete());
    Complete(AchievementRegistry::GetLevel(31));
    EXPECT_TRUE(AchievementRegistry::AllLevelsComplete());
}

TEST_F(AchievementRegistryTest, AdvancingPastTheTargetStopsThere) {
    const auto deaths = AchievementRegistry::GetDeaths();
    // The target is 666, so the last 34 calls come after completion and must leave the progress
    // where it is.
    for (int i = 0; i < 700; ++i)
        AchievementRegistry::Advance(deaths);
    EXPECT_EQ(deaths->Progress(), 666);
    EXPECT_TRUE(deaths->IsCompleted());
}

TEST_F(AchievementRegistryTest, StoringTheLifetimeCoinsRaisesTheCoinAchievements) {
    // 3000 lies above 500 and 2500 but below 10000, so two records complete and the third holds
    // the total itself.
    SaveStore::SetCoinsCollected(3000);
    EXPECT_TRUE(AchievementRegistry::GetCoins500()->IsCompleted());
    EXPECT_TRUE(AchievementRegistry::GetCoins2500()->IsCompleted());
    EXPECT_EQ(AchievementRegistry::GetCoins10000()->Progress(), 3000);

    // Here the store and the records part: the store takes 2000 as given, while the records keep
    // the highest value they reached.
    SaveStore::SetCoinsCollected(2000);
    EXPECT_EQ(SaveStore::GetCoinsCollected(), 2000) << "the lower total is stored";
    EXPECT_EQ(AchievementRegistry::GetCoins500()->Progress(), 500);
    EXPECT_EQ(AchievementRegistry::GetCoins10000()->Progress(), 3000) << "progress never falls";

    // The service is stopped before the restart, and the records are registered again after it in
    // the start-up order. The 3000 has to survive that whole cycle.
    orvo::GameCenterService::Shutdown();
    Restart();
    StartServices();
    EXPECT_EQ(AchievementRegistry::GetCoins10000()->Progress(), 3000) << "saved with the slots";
}

TEST_F(AchievementRegistryTest, UnlockingTheLastCharacterCompletesTheAllCharactersAchievement) {
    const auto all = AchievementRegistry::GetAllCharacters();
    // Types 0 and 1 are not touched, and the achievement completes without them. The loop also
    // stops one short of the last type, so the single store after it decides the result.
    for (int type = 2; type < kUnlockableCharacterCount - 1; ++type)
        SaveStore::SetCharacterUnlocked(type, true);
    EXPECT_EQ(all->Progress(), 0) << "17 of 18";
    SaveStore::SetCharacterUnlocked(kUnlockableCharacterCount - 1, true);
    EXPECT_TRUE(all->IsCompleted());
    SaveStore::SetCharacterUnlocked(5, true);  // every later store while all are unlocked
    EXPECT_EQ(all->Progress(), 1);

    // The smaller count of this slot must not pull back the progress earned before the switch.
    SaveStore::SetCurrentSlot(1);
    SaveStore::SetCharacterUnlocked(4, true);
    EXPECT_EQ(all->Progress(), 1) << "another slot with only three unlocked changes nothing";
}

TEST_F(AchievementRegistryTest, CompletingTheLastOtherAchievementCompletesTheAllAchievementsOne) {
    int allChanges = 0;
    const auto all = AchievementRegistry::GetAllAchievements();
    // Passes each change on to the registry after counting those of the all-achievements record.
    // The forwarded call is what can complete that record, which brings its own change back into
    // this handler; the count of 1 at the end shows that the chain stops there.
    orvo::GameCenterService::AddProgressChangedHandler(
        [&](orvo::GameCenterAchievement& changed, orvo::ChangeSource) {
            if (&changed == all.get()) ++allChanges;
            AchievementRegistry::OnProgressChanged(changed);
        });
    const auto deaths = AchievementRegistry::GetDeaths();
    const auto unused = AchievementRegistry::GetUnusedAchievement();
    // Three records are held back: the one under test, deaths as the last to complete, and the
    // unused one, which must not count as open.
    for (const auto& record : orvo::GameCenterService::Achievements()) {
        if (record != all && record != deaths && record != unused)
            record->SetProgress(record->Max());
    }
    EXPECT_FALSE(all->IsCompleted()) << "one is still open";
    // One short of the target of 666, so the progress changes but no record completes.
    deaths->SetProgress(665);
    EXPECT_FALSE(all->IsCompleted()) << "a change that completes nothing";
    deaths->SetProgress(666);
    EXPECT_TRUE(all->IsCompleted()) << "the unused record, which nothing advances, is left out";
    EXPECT_FALSE(unused->IsCompleted());
    EXPECT_EQ(allChanges, 1) << "its own completion triggers nothing further";
}

}  // namespace
}  // namespace game
