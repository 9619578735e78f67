/*
 * Covers the achievement and leaderboard records, the lists that hold them, and the service's
 * start, shutdown and reset, all over a scripted platform. A record keeps its progress within a
 * range, derives permille from it and remembers the last value known remotely; it counts as synced
 * when the two agree. Local changes are reported to a handler, and the tests read these reports as
 * short texts. Start values and list entries must be set before the service is initialized, so the
 * order of construction and initialization matters throughout. The persisted records also read and
 * write the save data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/services/Achievement.h"
#include "framework/services/GameCenterRecordLists.h"
#include "framework/services/Leaderboard.h"
#include "framework/storage/JsonObject.h"
#include "tests/framework/services/ServiceFixture.h"

namespace orvo {
namespace {

using testing::ScriptedPlatform;

class GameCenterRecordsTest : public testing::ServiceFixture {
  protected:
    // The scripted platform is put in place before any test initializes the service, so that
    // initialization takes this one and the test can steer and inspect it.
    void SetUp() override {
        ServiceFixture::SetUp();
        platform = PlaceScriptedPlatform();
        GameCenterService::AddProgressChangedHandler(
            [this](GameCenterAchievement& record, ChangeSource source) {
                // Each report is stored as the record's id and the number of its source: "a@1" for
                // a change made by the game, "a@2" for a remote one.
                notified.push_back(record.Id() + "@" + std::to_string(static_cast<int>(source)));
            });
    }

    ScriptedPlatform* platform = nullptr;
    std::vector<std::string> notified;
};

TEST_F(GameCenterRecordsTest, ProgressRisesWithinItsRangeAndDerivesPermille) {
    struct Case {
        int min, max, start, set;
        int progress, permille;
        bool notifies;
    };
    // Permille is the distance from the minimum over the length of the range, rounded down. For 10
    // to 20 at 15 that is 5 of 10, or 500; for 0 to 3 at 2 it is 666.
    const Case cases[] = {
        {0, 10, 5, 3, 5, 500, false},    // never decreases
        {0, 10, 5, 20, 10, 1000, true},  // clamped to the maximum
        {0, 10, 0, 7, 7, 700, true},
        {0, 3, 0, 1, 1, 333, true},  // rounded down
        {0, 3, 0, 2, 2, 666, true},
        {10, 20, 10, 15, 15, 500, true},  // the minimum counts as 0 %
        {10, 20, 10, 5, 10, 0, false},    // clamped to the minimum: no change
        {0, 1, 0, 1, 1, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " set " +
                     std::to_string(c.set));
        // A record with a start value can be built only while the service is not running, so the
        // flag is lowered for the constructor and raised for the change under test. Reports from
        // the construction are then cleared.
        GameCenterService::SetInitialized(false);
        GameCenterAchievement record("a", c.min, c.max, c.start, std::nullopt);
        GameCenterService::SetInitialized(true);
        notified.clear();
        record.SetProgress(c.set);
        EXPECT_EQ(record.Progress(), c.progress);
        EXPECT_EQ(record.Permille(), c.permille);
        EXPECT_EQ(notified.size(), c.notifies ? 1u : 0u);
        // Local changes leave the remote value unknown until the service has reported one.
        EXPECT_EQ(record.RemotePermille(), GameCenterAchievement::kUnknownPermille);
    }
}

TEST_F(GameCenterRecordsTest, AGameCompletionAsksForASyncHalfASecondLater) {
    auto record = std::make_shared<GameCenterAchievement>("a", 0, 10);
    GameCenterService::Achievements().Add(record);
    GameCenterService::Initialize();
    platform->authenticated = false;  // the sync then waits, so its start is visible
    record->SetProgress(5);
    EXPECT_FALSE(GameCenterService::IsSyncing());
    // The value 20 is clamped to the maximum of 10. Reaching the maximum asks for a sync, which
    // the partial progress of 5 did not do.
    record->SetProgress(20);
    EXPECT_EQ(record->Progress(), 10);
    EXPECT_TRUE(GameCenterService::IsSyncing());
    EXPECT_EQ(notified, (std::vector<std::string>{"a@1", "a@1"}));
}

TEST_F(GameCenterRecordsTest, ConversionsAndFractions) {
    GameCenterAchievement record("a", 0, 3);
    // A fraction loaded from the service rounds down.
    record.SetFractionFrom(ChangeSource::Remote, 0.5f);
    // Half of 3 is 1.5, which becomes progress 1. The remote permille is then derived from that
    // whole step, so it is 333 and not 500.
    EXPECT_EQ(record.Progress(), 1);
    EXPECT_EQ(record.RemotePermille(), 333);
    EXPECT_TRUE(record.IsSynced());
    EXPECT_EQ(record.RemoteProgress(), 1);
    EXPECT_FLOAT_EQ(record.RemoteFraction(), 0.333f);
    EXPECT_EQ(notified, (std::vector<std::string>{"a@2"}));

    GameCenterAchievement wide("w", 0, 100);
    EXPECT_EQ(wide.ProgressFromFraction(-1.0f), 0);
    EXPECT_EQ(wide.ProgressFromFraction(2.0f), 100);
    EXPECT_EQ(wide.ProgressFromPermille(-1), 0);
    // Permille was rounded down, so the way back rounds up. Progress 1 of 3 is stored as 333
    // permille, which is 0.999 steps; rounding down again would lose the step.
    EXPECT_EQ(wide.ProgressFromPermille(1), 1);  // rounded up
    EXPECT_EQ(GameCenterAchievement::PermilleFromFraction(0.4567f), 456);
    EXPECT_EQ(GameCenterAchievement::PermilleFromFraction(1.5f), 1000);
    EXPECT_FLOAT_EQ(GameCenterAchievement::FractionFromPermille(-1), 0.0f);
    EXPECT_FLOAT_EQ(GameCenterAchievement::FractionFromPermille(1000), 1.0f);
    wide.SetFraction(0.25f);
    EXPECT_EQ(wide.Progress(), 25);
    EXPECT_FLOAT_EQ(wide.Fraction(), 0.25f);
    // A remote value below the local one is recorded but lowers nothing.
    wide.SetFractionFrom(ChangeSource::Remote, 0.1f);
    // The remote 0.1 is recorded as 100 permille while the local progress stays at 25, so the
    // record still has something to send.
    EXPECT_EQ(wide.Progress(), 25);
    EXPECT_EQ(wide.RemotePermille(), 100);
    EXPECT_FALSE(wide.IsSynced());
}

TEST_F(GameCenterRecordsTest, AnAcknowledgedSubmissionCountsAsSyncedForEveryProgress) {
    // The service answers a submission with the float fraction that was sent; read back, it must
    // give the same progress, or the record is sent again at every sync.
    for (int range = 1; range <= 200; ++range) {
        for (int progress = 1; progress < range; ++progress) {
            GameCenterAchievement record("a", 0, range);
            record.SetProgress(progress);
            record.SetFractionFrom(ChangeSource::Remote, record.Fraction());
            ASSERT_TRUE(record.IsSynced()) << progress << " of " << range;
            ASSERT_EQ(record.Progress(), progress);
        }
    }
}

TEST_F(GameCenterRecordsTest, StepsAreReportedWhenProgressCrossesOne) {
    GameCenterAchievement record("a", 0, 100);
    record.SetStep(10);
    record.SetProgress(19);
    // Reaching 19 already crossed the step at 10, so that report is cleared before counting.
    platform->steps.clear();
    record.SetProgress(21);
    // Going from 19 to 21 crosses 20 and gives one report; 29 lies before the next step at 30 and
    // gives none.
    EXPECT_EQ(platform->steps.size(), 1u);
    record.SetProgress(29);
    EXPECT_EQ(platform->steps.size(), 1u);
    // Remote changes report no steps.
    record.SetProgressFrom(ChangeSource::Remote, 45, true);
    EXPECT_EQ(platform->steps.size(), 1u);
}

TEST_F(GameCenterRecordsTest, APersistedAchievementLivesInTheSaveFile) {
    {
        // The inner block ends the first record's life before the settings are reloaded, so the
        // value can come back only through the file.
        Achievement record("achievements.blocks", "io.blocktime.blocks", 0, 50);
        EXPECT_EQ(record.Key(), "achievements.blocks");
        EXPECT_EQ(record.Progress(), 0);
        record.SetProgress(12);
        EXPECT_TRUE(Settings().IsDirty());
        Settings().Save();
    }
    // Dropping the current settings and loading them anew imitates a restart of the game.
    PersistentSettings::ResetCurrent();
    PersistentSettings::GetSettings<PersistentSettings>().Load();
    Achievement reloaded("achievements.blocks", "io.blocktime.blocks", 0, 50);
    EXPECT_EQ(reloaded.Progress(), 12);
    EXPECT_EQ(reloaded.Permille(), 240);
    // Reading a stored value while building a record must not mark the settings as changed.
    EXPECT_FALSE(Settings().IsDirty());

    // A stored value above the maximum starts at the maximum and stays stored as it is until the
    // progress next changes.
    JsonObject::SetInt(Settings().Data().get(), "achievements.over", 99);
    Achievement over("achievements.over", "over", 0, 10);
    EXPECT_EQ(over.Progress(), 10);
    EXPECT_EQ(JsonObject::GetInt(Settings().Data().get(), "achievements.over", 0), 99);
    over.Reset();
    // The default of -1 tells a stored zero from a missing entry, so this shows that the reset was
    // written.
    EXPECT_EQ(JsonObject::GetInt(Settings().Data().get(), "achievements.over", -1), 0);

    EXPECT_THROW(Achievement("", "x", 0, 1), engine::ArgumentNullException);
}

TEST_F(GameCenterRecordsTest, LeaderboardScoresRiseAndPersist) {
    Leaderboard board("boards.time", "io.blocktime.time");
    board.SetScore(500);
    // A score below the current one is ignored, so 500 remains.
    board.SetScore(400);
    EXPECT_EQ(board.Score(), 500);
    EXPECT_FALSE(board.IsSynced());
    // The board counts as synced only after the service has reported the same score.
    board.SetScoreFrom(ChangeSource::Remote, 500);
    EXPECT_TRUE(board.IsSynced());
    EXPECT_EQ(JsonObject::GetLong(Settings().Data().get(), "boards.time", 0), 500);
    EXPECT_THROW(Leaderboard("", "x"), engine::ArgumentNullException);
}

TEST_F(GameCenterRecordsTest, RecordsAndListsRefuseChangesOnceTheServiceRuns) {
    auto record = std::make_shared<GameCenterAchievement>("a", 0, 10);
    GameCenterService::Achievements().Add(record);
    GameCenterService::Initialize();
    EXPECT_TRUE(GameCenterService::IsInitialized());
    EXPECT_THROW(
        GameCenterService::Achievements().Add(std::make_shared<GameCenterAchievement>("b", 0, 1)),
        engine::InvalidOperationException);
    // Start values, given through a setter or a constructor, are refused once the service runs.
    // From then on, changes have to go through the calls that report them.
    EXPECT_THROW(record->SetInitialProgress(3), engine::InvalidOperationException);
    EXPECT_THROW(Achievement("k", "c", 0, 1), engine::InvalidOperationException);
    EXPECT_THROW(GameCenterLeaderboard("b", 5), engine::InvalidOperationException);
    EXPECT_EQ(GameCenterService::Achievements().Count(), 1);

    EXPECT_TRUE(GameCenterService::Achievements().AddProgress("a", 4));
    EXPECT_TRUE(GameCenterService::Achievements().AddProgress("a", 2));
    EXPECT_EQ(record->Progress(), 6);
    // A fraction of 0.2 on the range 0 to 10 adds 2 to the 6 reached by the two additions before.
    EXPECT_TRUE(GameCenterService::Achievements().AddFraction("a", 0.2f));
    EXPECT_EQ(record->Progress(), 8);
    // An unknown id is answered with false and not with an exception.
    EXPECT_FALSE(GameCenterService::Achievements().SetProgress("missing", 3));
    EXPECT_FALSE(GameCenterService::Leaderboards().SetScore("missing", 3));
}

TEST_F(GameCenterRecordsTest, InitializeStartsThePlatformOnceAndAFailureLeavesItStopped) {
    platform->failInitialize = true;
    {
        // The platform's exception is caught and logged by the service, so Initialize returns
        // normally and the caller has to ask whether the service is running.
        engine::LogCapture log;
        GameCenterService::Initialize();
        EXPECT_EQ(log.Count(engine::LogType::Exception, "platform start failed"), 1);
    }
    EXPECT_FALSE(GameCenterService::IsInitialized());
    EXPECT_THROW(GameCenterService::SyncNow(), engine::InvalidOperationException);
    EXPECT_THROW(GameCenterService::ShowAchievements({}), engine::InvalidOperationException);
    platform->failInitialize = false;
    GameCenterService::Initialize();
    GameCenterService::Initialize();
    EXPECT_TRUE(GameCenterService::IsInitialized());
    // The failed start and the first good one make two calls; the third Initialize finds the
    // service running and leaves the platform alone.
    EXPECT_EQ(platform->initializeCalls, 2);
    // The service turns the completion banner off when it takes the platform.
    EXPECT_FALSE(platform->banner);
}

TEST_F(GameCenterRecordsTest, ShutdownEmptiesTheListsAndDestroysThePlatform) {
    GameCenterService::Achievements().Add(std::make_shared<GameCenterAchievement>("a", 0, 1));
    GameCenterService::Initialize();
    GameCenterService::SetSyncPeriod(60.0f);
    // Shutdown also puts the sync period back to its default, so the 60 s set above do not carry
    // over to a later start.
    GameCenterService::Shutdown();
    EXPECT_FALSE(GameCenterService::IsInitialized());
    EXPECT_EQ(GameCenterService::Achievements().Count(), 0);
    EXPECT_EQ(GameCenterService::SyncPeriod(), GameCenterService::kDefaultSyncPeriod);
    // The platform object is destroyed by the next frame, so the search has to wait for it; the
    // fixture's platform pointer must not be used afterwards.
    StepFrames(1);
    EXPECT_EQ(engine::Object::FindObjectsOfType<ScriptedPlatform>().size(), 0u);
}

TEST_F(GameCenterRecordsTest, ResetAllResetsEveryRecordAndThePlatform) {
    auto record = std::make_shared<GameCenterAchievement>("a", 0, 10);
    auto board = std::make_shared<GameCenterLeaderboard>("b");
    GameCenterService::Achievements().Add(record);
    GameCenterService::Leaderboards().Add(board);
    GameCenterService::Initialize();
    record->SetProgress(4);
    board->SetScore(9);
    notified.clear();
    // A reset may lower progress and score, which the normal setters refuse to do. It also sends
    // no change reports, so a handler that mirrors progress does not hear of it.
    GameCenterService::ResetAll();
    EXPECT_EQ(record->Progress(), 0);
    EXPECT_EQ(record->Permille(), 0);
    EXPECT_EQ(board->Score(), 0);
    EXPECT_EQ(platform->resetCalls, 1);
    EXPECT_TRUE(notified.empty());
}

}  // namespace
}  // namespace orvo
