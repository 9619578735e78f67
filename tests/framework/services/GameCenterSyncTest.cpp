/*
 * Drives game-service syncs against a scripted platform and checks which requests go out, in what
 * order, and what result comes back. The fixture registers three achievements and a board, starts
 * the service with automatic sync off, and logs callbacks and events. Tests start a sync, let
 * frames run until a request appears, then answer it with a status; remote values are written into
 * the shared records before the answer. FinishSync plays out whatever is left with successful
 * answers, so a test gives its failures before calling it. The last test uses a plainer fixture
 * because it needs the service not yet started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "framework/services/GameCenterRecordLists.h"
#include "framework/services/SyncBatch.h"
#include "tests/framework/services/ServiceFixture.h"

namespace orvo {
namespace {

using testing::ScriptedPlatform;

class GameCenterSyncTest : public testing::ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // The base SetUp has to run first, since the platform is parented to the framework root
        // initialized there. The platform in turn is in place before Initialize, so the service
        // has one to find.
        platform = PlaceScriptedPlatform();
        for (int i = 0; i < 3; ++i) {
            // The 10 is the goal that fractions are measured against: progress 4 is a fraction of
            // 0.4, and a remote 0.7 becomes progress 7.
            auto record = std::make_shared<GameCenterAchievement>("a" + std::to_string(i), 0, 10);
            achievements.push_back(record);
            GameCenterService::Achievements().Add(record);
        }
        board = std::make_shared<GameCenterLeaderboard>("board");
        GameCenterService::Leaderboards().Add(board);
        // The automatic countdown starts at 0, so with it on, the first stepped frame would start
        // a sync that the test did not ask for.
        GameCenterService::SetAutoSync(false);
        GameCenterService::Initialize();
        // Counts started events, not calls to SyncNow: joined calls share one event, and a sync
        // that waits for a sign-in has not raised it yet.
        GameCenterService::AddSyncStartedHandler(
            [this](GameCenterService*, const GameCenterResult&) { ++started; });
        GameCenterService::AddSyncCompletedHandler(
            [this](GameCenterService*, const GameCenterResult& r) { completed.push_back(r); });
    }

    // Start a sync whose callback records its result.
    void SyncNow() {
        GameCenterService::SyncNow(
            [this](GameCenterService*, const GameCenterResult& r) { results.push_back(r); });
    }
    // Step until the platform has a request (or give up after many frames).
    ScriptedPlatform::Request& NextRequest() {
        // Steps no frame if a request is already queued. The reference returned points at the
        // front of the queue, so it is valid only until Answer removes that request.
        for (int i = 0; i < 400 && platform->requests.empty(); ++i)
            StepFrames(1);
        EXPECT_FALSE(platform->requests.empty());
        return platform->requests.front();
    }
    // Answer the next request as the service would: a load with the values it knows, a
    // submission with what was sent.
    void AnswerNext(GameCenterStatus status = GameCenterStatus::Success) {
        ScriptedPlatform::Request& request = NextRequest();
        // A successful submission means the service now holds the sent values, so they are written
        // back as remote ones and the records count as synced. Loads get no values here, which
        // stands for a service that knows nothing. After a failure the records stay unsynced.
        if (status == GameCenterStatus::Success && request.kind == "submit achievements") {
            for (const auto& id : request.ids) {
                auto record = GameCenterService::Achievements().Find(id);
                record->SetFractionFrom(ChangeSource::Remote, record->Fraction());
            }
        }
        if (status == GameCenterStatus::Success && request.kind == "submit boards") {
            board->SetScoreFrom(ChangeSource::Remote, board->Score());
        }
        // Comes after the record changes because Answer runs the service's callback at once, and
        // that callback has to find the remote values in place.
        platform->Answer(status);
    }
    void FinishSync() {
        // Each round either answers one request or steps one frame, so the 400 bounds both
        // together and a sync that never ends fails the check below instead of hanging the test.
        for (int i = 0; i < 400 && GameCenterService::IsSyncing(); ++i) {
            if (!platform->requests.empty()) {
                AnswerNext();
            } else {
                StepFrames(1);
            }
        }
        EXPECT_FALSE(GameCenterService::IsSyncing());
    }
    // Lists the queued requests, oldest first, without stepping a frame. Tests use it right after
    // SyncNow to see what that call itself sent.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const auto& request : platform->requests)
            kinds.push_back(request.kind);
        return kinds;
    }

    // Not owned: the component belongs to the game object placed under the framework root.
    ScriptedPlatform* platform = nullptr;
    std::vector<std::shared_ptr<GameCenterAchievement>> achievements;
    std::shared_ptr<GameCenterLeaderboard> board;
    // Gets one entry per SyncNow call, so two calls that share a sync leave two results, while
    // completed gets one per completed event.
    std::vector<GameCenterResult> results;
    std::vector<GameCenterResult> completed;
    int started = 0;
};

TEST_F(GameCenterSyncTest, AFreshStoreLoadsThenSubmitsEverythingAndASecondSyncSubmitsNothing) {
    SyncNow();
    EXPECT_TRUE(GameCenterService::IsSyncing());
    EXPECT_EQ(started, 1);
    // No frame has run yet, so the first load is sent from inside SyncNow.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"load achievements"}));
    EXPECT_EQ(platform->requests.front().ids, (std::vector<std::string>{"a0", "a1", "a2"}));
    AnswerNext();  // the service knows none of them
    AnswerNext();  // nor the board
    // Every achievement is unknown to the service, so every one is sent, even at progress 0.
    EXPECT_EQ(NextRequest().kind, "submit achievements");
    EXPECT_EQ(platform->requests.front().ids, (std::vector<std::string>{"a0", "a1", "a2"}));
    FinishSync();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Status(), GameCenterStatus::Success);
    ASSERT_EQ(completed.size(), 1u);
    for (const auto& record : achievements)
        EXPECT_TRUE(record->IsSynced());

    SyncNow();
    for (int i = 0; i < 20; ++i)
        StepFrames(1);
    EXPECT_TRUE(platform->requests.empty());  // loaded once, nothing unsynced: no request
    EXPECT_FALSE(GameCenterService::IsSyncing());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].Status(), GameCenterStatus::Success);

    // A game change is sent by the next sync, and only that record.
    achievements[1]->SetProgress(4);
    SyncNow();
    // The first sync left a1 known remotely at 0. Progress 4 of 10 makes it differ, while a0 and
    // a2 still match and are left out.
    EXPECT_EQ(NextRequest().ids, (std::vector<std::string>{"a1"}));
    FinishSync();
}

TEST_F(GameCenterSyncTest, ValuesFromAnotherDeviceRaiseTheLocalRecords) {
    achievements[0]->SetProgress(2);
    SyncNow();
    // The loads are answered by hand here, because AnswerNext would answer them without any remote
    // values.
    NextRequest();
    // The service knows a0 at 70 % and the board at 900.
    achievements[0]->SetFractionFrom(ChangeSource::Remote, 0.7f);
    // A remote 0 is not the same as no remote value: it tells the record that the service knows
    // it, with nothing achieved yet.
    achievements[1]->SetFractionFrom(ChangeSource::Remote, 0.0f);
    achievements[2]->SetFractionFrom(ChangeSource::Remote, 0.0f);
    platform->Answer(GameCenterStatus::Success);
    NextRequest();
    board->SetScoreFrom(ChangeSource::Remote, 900);
    platform->Answer(GameCenterStatus::Success);
    FinishSync();
    // The goal is 10, so the remote 0.7 gives 7, which replaces the lower local 2.
    EXPECT_EQ(achievements[0]->Progress(), 7);
    EXPECT_EQ(board->Score(), 900);
    EXPECT_EQ(results.back().Status(), GameCenterStatus::Success);
}

TEST_F(GameCenterSyncTest, SignedOutTheSyncWaitsForASignIn) {
    platform->authenticated = false;
    SyncNow();
    StepSeconds(30.0);
    // IsSyncing covers the wait for a sign-in too, although no request has gone out and no started
    // event has been raised.
    EXPECT_TRUE(GameCenterService::IsSyncing());
    EXPECT_TRUE(platform->requests.empty());
    EXPECT_EQ(started, 0);
    // A second request joins the waiting sync.
    SyncNow();
    platform->authenticated = true;
    // The sign-in is not announced to the service; the waiting sync has to notice it by itself
    // within this time.
    StepSeconds(5.1);
    EXPECT_EQ(started, 1);
    FinishSync();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Status(), GameCenterStatus::Success);
    EXPECT_EQ(results[1].Status(), GameCenterStatus::Success);
}

TEST_F(GameCenterSyncTest, AFailedLoadSubmitsNothingOfThatKindAndTheNextSyncLoadsAgain) {
    SyncNow();
    AnswerNext(GameCenterStatus::Failure);  // achievements
    AnswerNext();                           // board loaded
    // The board still goes through after the achievements failed to load. No achievements are
    // submitted, since without a load it is not known what the service already has.
    EXPECT_EQ(NextRequest().kind, "submit boards");
    FinishSync();
    // One failed kind makes the whole sync a failure, even though the board's requests succeeded.
    EXPECT_EQ(results.back().Status(), GameCenterStatus::Failure);
    SyncNow();
    // Achievements are normally loaded once, but a failed load does not count as that one time.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"load achievements"}));
    FinishSync();
    EXPECT_EQ(results.back().Status(), GameCenterStatus::Success);
}

TEST_F(GameCenterSyncTest, AFailedSubmissionIsSentAgainByTheNextSync) {
    SyncNow();
    AnswerNext();
    AnswerNext();
    // The status of a single request is not passed on: the sync reports Failure below, not
    // NotAuthenticated.
    AnswerNext(GameCenterStatus::NotAuthenticated);  // achievements submission
    FinishSync();
    EXPECT_EQ(results.back().Status(), GameCenterStatus::Failure);
    SyncNow();
    // Both loads succeeded the first time, so the next sync goes straight to the submission that
    // is still owed.
    EXPECT_EQ(NextRequest().kind, "submit achievements");
    FinishSync();
    EXPECT_EQ(results.back().Status(), GameCenterStatus::Success);
}

TEST_F(GameCenterSyncTest, ACallbackWithoutAResultCountsAsNoResponse) {
    SyncNow();
    ScriptedPlatform::Request& request = NextRequest();
    EXPECT_EQ(request.kind, "load achievements");
    // A platform that calls back with its own failure leaves the kind unloaded.
    platform->Answer(GameCenterStatus::NoResponse);
    FinishSync();
    // FinishSync answers the remaining requests with Success, so the failure can come only from
    // the unanswered load.
    EXPECT_EQ(results.back().Status(), GameCenterStatus::Failure);
}

TEST_F(GameCenterSyncTest, SyncNowWhileASyncRunsJoinsItAndLoadOnceOffReloads) {
    SyncNow();
    SyncNow();
    // The second call adds no request of its own; it only adds a callback to the sync already
    // running.
    EXPECT_EQ(Kinds().size(), 1u);
    FinishSync();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(started, 1);
    // With loading once switched off, the next sync asks again although the records are loaded and
    // nothing has changed.
    GameCenterService::SetLoadAchievementsOnce(false);
    SyncNow();
    EXPECT_EQ(NextRequest().kind, "load achievements");
    FinishSync();
}

TEST_F(GameCenterSyncTest, AnUnavailablePlatformAnswersNotSupportedWithoutEvents) {
    platform->available = false;
    SyncNow();
    // No frame is stepped, so the callback has already run inside SyncNow.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Status(), GameCenterStatus::NotSupported);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(completed.empty());
    EXPECT_FALSE(GameCenterService::IsSyncing());
}

TEST_F(GameCenterSyncTest, AutoSyncRunsEveryPeriodAndStandsStillAtTimeScaleZero) {
    GameCenterService::SetSyncPeriod(5.0f);
    // Periods below 10 seconds are raised to 10.
    EXPECT_EQ(GameCenterService::SyncPeriod(), 10.0f);
    GameCenterService::SetSyncPeriod(300.0f);
    GameCenterService::SetAutoSync(true);
    StepFrames(1);  // the countdown starts at 0: the first frame syncs
    EXPECT_EQ(started, 1);
    FinishSync();
    // 290 of the 300 seconds have passed, so the next sync is about 10 seconds away.
    StepSeconds(290.0);
    EXPECT_EQ(started, 1);
    engine::Time::SetTimeScale(0.0f);
    // If the countdown ran on here it would reach 350 seconds and sync. It stands still, so the 11
    // seconds after the scale is restored bring it to about 301 and start the second sync.
    StepSeconds(60.0);
    EXPECT_EQ(started, 1);
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(11.0);
    EXPECT_EQ(started, 2);
    FinishSync();
    // A manual sync postpones the next automatic one by a full period.
    StepSeconds(200.0);
    SyncNow();
    FinishSync();
    // 400 seconds have passed since the last automatic sync but 200 since the manual one, which is
    // the third start. The 101 seconds that follow complete the new period.
    StepSeconds(200.0);
    EXPECT_EQ(started, 3);
    StepSeconds(101.0);
    EXPECT_EQ(started, 4);
}

TEST_F(GameCenterSyncTest, ResetAllDuringASyncResetsAgainWhenItEnds) {
    achievements[0]->SetProgress(5);
    SyncNow();
    NextRequest();
    GameCenterService::ResetAll();
    // The first reset does not wait for the sync: the platform is called and the progress cleared
    // inside ResetAll.
    EXPECT_EQ(platform->resetCalls, 1);
    EXPECT_EQ(achievements[0]->Progress(), 0);
    // The load answer raises the record again; the reset after the sync takes it back.
    achievements[0]->SetFractionFrom(ChangeSource::Remote, 0.5f);
    // The record stands at 5 of 10 again when this starts. The second platform reset and the
    // return to 0 come from the end of the sync.
    FinishSync();
    EXPECT_EQ(platform->resetCalls, 2);
    EXPECT_EQ(achievements[0]->Progress(), 0);
}

TEST_F(GameCenterSyncTest, ShutdownDropsTheRunningSyncAndItsCallbacks) {
    SyncNow();
    NextRequest();
    // The load request is still unanswered at this point. The waiting callback is dropped without
    // being called, not answered with a failure.
    GameCenterService::Shutdown();
    StepFrames(2);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(GameCenterService::IsSyncing());
}

TEST_F(GameCenterSyncTest, ANewPlayerStartsWithAFreshSyncState) {
    SyncNow();
    FinishSync();
    ScriptedPlatform::NewPlayer();
    // Forgetting the sync state also undoes the one-time load, so the next sync begins with a load
    // again.
    for (const auto& record : achievements)
        EXPECT_FALSE(record->IsSynced());
    SyncNow();
    EXPECT_EQ(NextRequest().kind, "load achievements");
    FinishSync();
}

// Has no SetUp of its own, so the service is not initialized until the test does it.
class GameCenterCompletionTest : public testing::ServiceFixture {};

TEST_F(GameCenterCompletionTest, ACompletionBeforeTheServiceStartsRaisesNothingAndIsSyncedLater) {
    ScriptedPlatform* platform = PlaceScriptedPlatform();
    auto record = std::make_shared<GameCenterAchievement>("done", 0, 2);
    GameCenterService::Achievements().Add(record);
    GameCenterService::SetAutoSync(false);
    // Completed by the game while the service is down: kept, nothing raised, no sync started.
    EXPECT_NO_THROW(record->SetProgress(2));
    EXPECT_TRUE(record->IsCompleted());
    EXPECT_FALSE(GameCenterService::IsSyncing());
    GameCenterService::Initialize();
    // An empty callback is allowed; the test watches the platform's queue instead of a result.
    GameCenterService::SyncNow({});
    for (int i = 0; i < 400 && platform->requests.empty(); ++i)
        StepFrames(1);
    ASSERT_FALSE(platform->requests.empty());
    EXPECT_EQ(platform->requests.front().ids, (std::vector<std::string>{"done"}));
}
}  // namespace
}  // namespace orvo
