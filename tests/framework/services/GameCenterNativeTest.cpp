/*
 * Checks the platform that joins the game service to the native plugin, from a request to the
 * result its callback receives. A request waits under an id while the plugin works; the answer
 * comes back as JSON text by way of the main-thread queue and is matched by that id. Tests either
 * drive the whole path, running the service's file work and then a frame, or hand a text straight
 * to the static answer functions to control its contents. Pending requests and the plugin are
 * shared by the whole process, so the fixture resets them before and after a test.
 */
#include "framework/services/GameCenterNative.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Debug.h"
#include "engine/util/MainThreadQueue.h"
#include "framework/services/GameCenterRecordLists.h"
#include "native/LocalGameService.h"
#include "native/OrvoFoundation.h"
#include "native/OrvoGameCenter.h"
#include "native/OrvoPlugin.h"
#include "tests/framework/services/ServiceFixture.h"

namespace orvo {
namespace {

// The build's platform over the real plugin and the desktop service in a temporary folder,
// whose file work the test runs by hand.
class GameCenterNativeTest : public testing::ServiceFixture {
  protected:
    // The order matters: the plugin must have the temporary service before Start, and the records
    // go in before initialization because the lists refuse additions once the service runs.
    // Automatic sync is switched off so that the tests decide when a sync begins.
    void SetUp() override {
        ServiceFixture::SetUp();
        GameCenterNative::ResetProcessState();
        executor = std::make_shared<native::ManualExecutor>();
        service = std::make_shared<native::LocalGameService>(folder.path().string(), executor);
        native::OrvoGameCenter::ResetShared(service);
        for (int i = 0; i < 3; ++i) {
            auto record = std::make_shared<GameCenterAchievement>(
                "io.blocktime.a" + std::to_string(i), 0, 10);
            achievements.push_back(record);
            GameCenterService::Achievements().Add(record);
        }
        board = std::make_shared<GameCenterLeaderboard>("io.blocktime.time");
        GameCenterService::Leaderboards().Add(board);
        GameCenterService::SetAutoSync(false);
    }
    // The base fixture is taken down first, while the plugin still has its service. Resetting the
    // plugin and the process state afterwards keeps pending requests and used ids from reaching
    // the next test.
    void TearDown() override {
        ServiceFixture::TearDown();
        native::OrvoGameCenter::ResetShared();
        GameCenterNative::ResetProcessState();
    }

    // Returns the platform that initialization chose. If it has another type, the test is marked
    // as failed and the result is null.
    GameCenterNative* Start() {
        GameCenterService::Initialize();
        auto* platform = dynamic_cast<GameCenterNative*>(GameCenterService::Platform());
        EXPECT_NE(platform, nullptr);
        return platform;
    }
    void WritePlayer(const std::string& id) {
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before the service looks at it. An earlier player is overwritten.
        std::ofstream(folder.path() / native::LocalGameService::kPlayerFile) << "id=" << id << "\n";
    }
    // Run the service's file work and one frame (whose start drains the answers), until quiet.
    void Settle(int frames = 1) {
        // One round brings back the answers to work already queued. Where an answer leads to
        // another request, that request needs a further round.
        for (int i = 0; i < frames; ++i) {
            executor->RunAll();
            StepFrames(1);
        }
    }
    GameCenterCallback Record() {
        return [this](GameCenterService*, const GameCenterResult& r) { results.push_back(r); };
    }
    void SyncUntilDone() {
        // The limit of 200 rounds turns a sync that does not end into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 200 && GameCenterService::IsSyncing(); ++i)
            Settle();
        EXPECT_FALSE(GameCenterService::IsSyncing());
    }

    engine::TempDirectory folder{"blocktime-game-service"};
    std::shared_ptr<native::ManualExecutor> executor;
    std::shared_ptr<native::LocalGameService> service;
    std::vector<std::shared_ptr<GameCenterAchievement>> achievements;
    std::shared_ptr<GameCenterLeaderboard> board;
    // Results in order of arrival, one for each call of a recorded callback, so the size shows
    // whether a request was ended once, twice or not at all.
    std::vector<GameCenterResult> results;
};

// A code outside the known ones, such as 42, counts as a failure. An absent answer and an answer
// without a code are kept apart: the first gives NoResponse, the second Failure.
TEST_F(GameCenterNativeTest, ResultCodesMapToStatuses) {
    const std::pair<int, GameCenterStatus> table[] = {
        {0, GameCenterStatus::Success},
        {1, GameCenterStatus::Failure},
        {10, GameCenterStatus::Success},
        {11, GameCenterStatus::Failure},
        {12, GameCenterStatus::Success},
        {13, GameCenterStatus::Success},
        {-100, GameCenterStatus::Unavailable},
        {-101, GameCenterStatus::NotAuthenticated},
        {-102, GameCenterStatus::NothingToSubmit},
        {42, GameCenterStatus::Failure},
    };
    for (const auto& [rc, status] : table)
        EXPECT_EQ(GameCenterNative::MapResultCode(rc), status);
    EXPECT_EQ(GameCenterNative::MakeResult(nullptr).Status(), GameCenterStatus::NoResponse);
    const auto missing = JsonNode::Parse(R"({"request_id":1})");
    EXPECT_EQ(GameCenterNative::MakeResult(missing.get()).Status(), GameCenterStatus::Failure);
    const auto error = JsonNode::Parse(R"({"rc":1,"error_code":5,"error_message":"Offline"})");
    EXPECT_EQ(GameCenterNative::MakeResult(error.get()).Message(), "Offline");
}

TEST_F(GameCenterNativeTest, AnAnswerAppliesItsValuesAndEndsItsRequestOnce) {
    GameCenterNative* platform = Start();
    platform->RequestAchievements({}, Record());
    ASSERT_EQ(GameCenterNative::PendingCount(), 1);
    const int id = 0 + 1;  // the authentication took id 0
    // A fraction of 0.5 on the range 0 to 10 gives progress 5 and 500 permille. The entry with an
    // unknown id and the one without an id are passed over, and the request still succeeds.
    const std::string answer = R"({"rc":0,"request_id":1,"data":[{"id":"io.blocktime.a0",)"
                               R"("value":0.5},{"id":"unknown","value":1},{"value":1}]})";
    GameCenterNative::OnAchievementsAnswer(id, answer.c_str());
    EXPECT_EQ(achievements[0]->Progress(), 5);
    EXPECT_EQ(achievements[0]->RemotePermille(), 500);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Status(), GameCenterStatus::Success);
    // The same answer again finds no request; the plugin's own answer (signed out) neither.
    GameCenterNative::OnAchievementsAnswer(id, answer.c_str());
    Settle();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(GameCenterNative::PendingCount(), 0);
}

TEST_F(GameCenterNativeTest, WithGroupsAnIdMatchesAcrossItsGroupPrefix) {
    // The answer's id shares only its last part, "time", with the board's "io.blocktime.time", and
    // the score still reaches the board. The local score takes the remote 700, so the two agree
    // and the board counts as synced.
    settings_->gameServices->supportGameCenterGroups = true;
    GameCenterNative* platform = Start();
    platform->RequestLeaderboards({board}, Record());
    GameCenterNative::OnLeaderboardsAnswer(
        1, R"({"rc":0,"request_id":1,"data":[{"id":"grp.other.time","value":700}]})");
    EXPECT_EQ(board->Score(), 700);
    EXPECT_TRUE(board->IsSynced());
}

TEST_F(GameCenterNativeTest, RefusalsAndDamagedAnswersEndTheirRequestWithoutChanges) {
    GameCenterNative* platform = Start();
    struct Case {
        const char* text;
        GameCenterStatus status;
        int errors;
    };
    // The first case carries a usable value, yet its refusal code must keep that value from being
    // applied. A text that is damaged or not an envelope is logged as one error, while a refusal
    // or an empty or null answer logs none.
    const Case cases[] = {
        {R"({"rc":-101,"request_id":%d,"data":[{"id":"io.blocktime.a0","value":1}]})",
         GameCenterStatus::NotAuthenticated, 0},
        {R"({"rc":1,"request_id":%d,"error_code":3,"error_message":"no"})",
         GameCenterStatus::Failure, 0},
        {R"({"rc":0,"request_id":)", GameCenterStatus::Failure, 1},  // cut short
        {R"({"rc":0,"request_id":%d,])", GameCenterStatus::Failure, 1},
        {"[1,2]", GameCenterStatus::Failure, 1},  // not an envelope
        {"", GameCenterStatus::NoResponse, 0},
        {nullptr, GameCenterStatus::NoResponse, 0},
    };
    for (const Case& c : cases) {
        results.clear();
        platform->RequestAchievements({}, Record());
        // Asking for the next id also uses it up, so the id of the request just made is one less,
        // and the counter is then put back. If the request took 1, the call returns 2, id becomes
        // 1 and the counter is set to 2 again.
        const int id = native::OrvoGameCenter::Shared().NextRequestId() - 1;
        native::OrvoGameCenter::Shared().SetNextRequestId(id + 1);
        std::string text = c.text != nullptr ? c.text : "";
        const auto mark = text.find("%d");
        if (mark != std::string::npos) text.replace(mark, 2, std::to_string(id));
        // A new capture for each case, so that errors logged by earlier cases are not counted.
        engine::LogCapture log;
        EXPECT_NO_THROW(
            GameCenterNative::OnAchievementsAnswer(id, c.text != nullptr ? text.c_str() : nullptr));
        ASSERT_EQ(results.size(), 1u) << text;
        EXPECT_EQ(results[0].Status(), c.status) << text;
        EXPECT_EQ(log.Count(engine::LogType::Error), c.errors) << text;
        EXPECT_EQ(achievements[0]->Progress(), 0);
    }
    EXPECT_EQ(GameCenterNative::PendingCount(), 0);
}

TEST_F(GameCenterNativeTest, ARequestWithoutAnAnswerEndsAfterThirtySeconds) {
    GameCenterNative* platform = Start();
    // A kit that never answers: the plugin's answer is lost.
    platform->RequestAchievements({}, Record());
    // The answer waits in this queue for the start of the next frame. Clearing the queue drops it
    // but leaves the request pending, so the time limit has to end the request.
    engine::MainThreadQueue::Instance().Clear();
    StepSeconds(29.0);
    EXPECT_TRUE(results.empty());
    engine::LogCapture log;
    // Together with the 29 s before, this makes 30.5 s and passes the limit of 30 s.
    StepSeconds(1.5);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Status(), GameCenterStatus::NoResponse);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "no answer in time"), 1);
    EXPECT_EQ(GameCenterNative::PendingCount(), 0);
}

TEST_F(GameCenterNativeTest, OneViewAtATimeEvenWithoutACallback) {
    GameCenterNative* platform = Start();
    // A view opened without a callback still occupies the single slot, so the next request is
    // answered Busy at once, before any frame runs.
    platform->ShowAchievementsView(nullptr);
    platform->ShowLeaderboardsView(Record());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Status(), GameCenterStatus::Busy);
    // The plugin refuses the view (nobody signed in); the close frees the view.
    Settle();
    platform->ShowAchievementsView(Record());
    Settle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].Status(), GameCenterStatus::NotAuthenticated);
    // A close with no view open does nothing.
    GameCenterNative::OnViewClosed(-1, R"({"rc":0})");
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(GameCenterNativeTest, SyncThroughThePluginSubmitsOnceAndWaitsForASignIn) {
    Start();
    GameCenterService::SyncNow(Record());
    Settle(20);
    EXPECT_TRUE(GameCenterService::IsSyncing());  // nobody signed in: it waits
    WritePlayer("ada");
    // The service reads the player file when asked to check, so the file has to be written first.
    service->CheckPlayer();
    Settle();
    EXPECT_TRUE(GameCenterService::IsAuthenticated());
    StepSeconds(5.0);
    SyncUntilDone();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Status(), GameCenterStatus::Success);
    for (const auto& record : achievements)
        EXPECT_TRUE(record->IsSynced());
    EXPECT_TRUE(board->IsSynced());

    // Nothing changed: the second sync sends nothing.
    executor->RunAll();
    GameCenterService::SyncNow(Record());
    SyncUntilDone();
    EXPECT_EQ(executor->Pending(), 0);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].Status(), GameCenterStatus::Success);
}

TEST_F(GameCenterNativeTest, AnotherDeviceAndAnotherPlayer) {
    // The service already knows a0 at 80 % from another device.
    std::ofstream(service->RecordsPath("ada"))
        << "blocktime-game-service 1\nA\tio.blocktime.a0\t80\t1\n";
    WritePlayer("ada");
    Start();
    Settle();
    GameCenterService::SyncNow(Record());
    SyncUntilDone();
    // The stored 80 percent on the range 0 to 10 is progress 8, so the sync raised the local value
    // from 0.
    EXPECT_EQ(achievements[0]->Progress(), 8);
    EXPECT_EQ(JsonObject::GetInt(Settings().Data().get(), "unused", -1), -1);

    // Another player signs in: their sync state starts fresh, so everything is loaded and sent.
    WritePlayer("bob");
    // Returning to the foreground makes the plugin look at the player again, which is how the
    // change from ada to bob is noticed.
    native::OrvoFoundation::Notify(native::AppNotification::DidBecomeActive);
    Settle();
    for (const auto& record : achievements)
        EXPECT_FALSE(record->IsSynced());
    GameCenterService::SyncNow(Record());
    SyncUntilDone();
    std::ifstream bob(service->RecordsPath("bob"));
    // The default-constructed second iterator marks the end of the stream, so the whole file is
    // read.
    const std::string stored((std::istreambuf_iterator<char>(bob)), {});
    // The progress of 8 that came from ada's file was kept locally and is now sent for bob as 80
    // percent.
    EXPECT_NE(stored.find("A\tio.blocktime.a0\t80"), std::string::npos);
}

}  // namespace
}  // namespace orvo
