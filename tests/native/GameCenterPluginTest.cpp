/*
 * Drives the game center plugin through its C functions, over a file-backed service in a temporary
 * folder, and compares the JSON answers. A request hands file work to a manual executor; running
 * that work posts results to the main-thread queue, and draining the queue delivers them to
 * Answers::Callback. Settle performs both steps in that order and takes the answers out. Who is
 * signed in depends on the player file, which the tests write, replace or remove. Tests that swap
 * in another service must set the authentication callback again after ResetShared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Debug.h"
#include "native/LocalGameService.h"
#include "native/MessageBoxes.h"
#include "native/OrvoGameCenter.h"
#include "native/OrvoPlugin.h"
#include "tests/native/NativeFixture.h"
#include "tests/support/TempDirectory.h"

namespace native {
namespace {

using testing::Answers;

// The plugin over the desktop service in a temporary folder, its file work run by hand.
class GameCenterPluginTest : public testing::NativeFixture {
  protected:
    // The foundation is started before the shared plugin is rebuilt on the test's service, and the
    // callback is set last, on the plugin that will be used.
    void SetUp() override {
        NativeFixture::SetUp();
        executor = std::make_shared<ManualExecutor>();
        service = std::make_shared<LocalGameService>(temp.path().string(), executor);
        OrvoGameCenter::ResetShared(service);
        OrvoGameCenter_SetAuthenticationCallback(&Answers::Callback);
    }
    // Undoes the setup in reverse: the plugin lets go of the test's service while the foundation
    // is still running.
    void TearDown() override {
        OrvoGameCenter::ResetShared();
        NativeFixture::TearDown();
    }

    // Opening the stream truncates the file, so a second call replaces the player. The temporary
    // stream closes at the end of the statement, which puts the whole text on disk before the
    // plugin looks.
    void WritePlayer(const std::string& id) {
        std::ofstream(temp.path() / LocalGameService::kPlayerFile)
            << "id=" << id << "\nalias=" << id << " the player\n";
    }
    void RemovePlayer() { std::filesystem::remove(temp.path() / LocalGameService::kPlayerFile); }
    // Run the service's file work, then the main thread's drain; return what was answered.
    std::vector<Answers::Answer> Settle() {
        // The order matters: the file work posts the results that the drain delivers. Work given
        // to the executor during the drain waits for the next Settle.
        executor->RunAll();
        Drain();
        std::vector<Answers::Answer> answers = std::move(Answers::List());
        // A moved-from vector has an unspecified content, so it is cleared explicitly before the
        // next answers arrive.
        Answers::List().clear();
        return answers;
    }
    // Settles and expects exactly one answer. With none it returns an empty string instead of
    // indexing an empty vector, so the caller's comparison fails as well.
    std::string Only() {
        auto answers = Settle();
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? std::string() : answers[0].text;
    }
    // Settling here discards the sign-in answer. Authenticate uses up request id 0, so the next
    // request of a test gets id 1.
    void SignIn(const std::string& id) {
        WritePlayer(id);
        OrvoGameCenter_Authenticate();
        Settle();
    }

    // Declared before the service so that it is destroyed after it; members go in reverse order.
    engine::TempDirectory temp{"blocktime-game-service"};
    std::shared_ptr<ManualExecutor> executor;
    std::shared_ptr<LocalGameService> service;
};

// Walks through the results in turn: 10 for a sign-in, 13 for no change, 12 for a different
// player, 11 for a sign-out. Checks set off by DidBecomeActive answer with request_id 0, while the
// second explicit call carries its own id, 1.
TEST_F(GameCenterPluginTest, AuthenticationFollowsThePlayerFile) {
    WritePlayer("ada");
    OrvoGameCenter_Authenticate();
    EXPECT_TRUE(Answers::List().empty());  // answered later, never inside the call
    EXPECT_EQ(Only(), R"({"rc":10,"request_id":0,"plr_id":"ada"})");
    // PlayerId returns a malloced copy that the caller frees, or null when nobody is signed in.
    char* id = OrvoGameCenter_PlayerId();
    EXPECT_STREQ(id, "ada");
    std::free(id);

    OrvoGameCenter_Authenticate();  // again: no change
    EXPECT_EQ(Only(), R"({"rc":13,"request_id":1,"plr_id":"ada"})");

    // Another player signs in while the game is away; the window comes back.
    WritePlayer("bob");
    OrvoFoundation::Notify(AppNotification::DidBecomeActive);
    EXPECT_EQ(Only(), R"({"rc":12,"request_id":0,"plr_id":"bob","lstplr_id":"ada"})");
    id = OrvoGameCenter_PlayerId();
    EXPECT_STREQ(id, "bob");
    std::free(id);

    RemovePlayer();
    OrvoFoundation::Notify(AppNotification::DidBecomeActive);
    EXPECT_EQ(Only(), R"({"rc":11,"request_id":0})");
    EXPECT_FALSE(OrvoGameCenter_IsAuthenticated());
    EXPECT_EQ(OrvoGameCenter_PlayerId(), nullptr);

    // No change is also reported while signed out, this time without a plr_id.
    OrvoFoundation::Notify(AppNotification::DidBecomeActive);
    EXPECT_EQ(Only(), R"({"rc":13,"request_id":0})");
}

TEST_F(GameCenterPluginTest, NobodySignedInAsksForASignInAndRefusesRequestsWithTheirIds) {
    engine::LogCapture log;
    // The sign-in hint is written as LogType::Log, which the logger holds back at low levels, so
    // everything is let through.
    OrvoGameCenter_SetLogLevel(4);
    OrvoGameCenter_Authenticate();
    // With no player file, authentication gives no answer at all; the log line is the visible
    // result.
    EXPECT_TRUE(Settle().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "To sign in"));
    const int achievements = OrvoGameCenter_RequestAchievements(&Answers::Callback);
    const int boards = OrvoGameCenter_RequestLeaderboards(&Answers::Callback);
    OrvoGameCenter_ShowAchievements(&Answers::Callback);
    const auto answers = Settle();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].text, R"({"rc":-101,"request_id":)" + std::to_string(achievements) + "}");
    EXPECT_EQ(answers[1].text, R"({"rc":-101,"request_id":)" + std::to_string(boards) + "}");
    EXPECT_EQ(answers[2].text, R"({"rc":-101})");
    // Showing the view returns no id to the caller, so its refusal arrives with -1 and without a
    // request_id.
    EXPECT_EQ(answers[2].id, -1);
}

TEST_F(GameCenterPluginTest, AnUnavailableServiceRefusesEverything) {
    // A kit that is not there: every request and the authentication answer -100.
    class MissingKit : public LocalGameService {
      public:
        using LocalGameService::LocalGameService;
        bool IsAvailable() override { return false; }
    };
    // The replacement shares the folder and the executor, so Settle keeps driving it.
    OrvoGameCenter::ResetShared(std::make_shared<MissingKit>(temp.path().string(), executor));
    OrvoGameCenter_SetAuthenticationCallback(&Answers::Callback);
    OrvoGameCenter_Authenticate();
    const int id = OrvoGameCenter_SubmitScore("board", 5, &Answers::Callback);
    const auto answers = Settle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].text, R"({"rc":-100,"request_id":0})");
    EXPECT_EQ(answers[1].text, R"({"rc":-100,"request_id":)" + std::to_string(id) + "}");
}

TEST_F(GameCenterPluginTest, SubmittedValuesAreStoredAndLoadedBack) {
    SignIn("ada");
    // The count passed is 5, so the last entry is not read. The null id and the malformed UTF-8 id
    // are dropped together with the values at the same index, 0.9 and 0.1, which leaves a, b and
    // c.
    const char* ids[] = {"a", nullptr, "b", "\xC3", "c", nullptr};
    const float values[] = {0.5f, 0.9f, 1.5f, 0.1f, -0.5f};
    OrvoGameCenter_SubmitAchievements(ids, values, 5, &Answers::Callback);
    // The answer repeats the values as submitted, 1.5 and -0.5 included; clamping shows up only
    // when they are loaded back.
    EXPECT_EQ(Only(), R"({"rc":0,"request_id":1,"data":[{"id":"a","value":0.5},)"
                      R"({"id":"b","value":1.5},{"id":"c","value":-0.5}]})");
    OrvoGameCenter_RequestAchievements(&Answers::Callback);
    const std::string loaded = Only();
    // Stored percent clamped to 0..100 and loaded as fractions 0..1.
    EXPECT_NE(loaded.find(R"({"id":"a","value":0.5,"ts":)"), std::string::npos);
    // 1.5 is 150 percent, stored as 100 and loaded as 1; the -0.5 below is -50 percent, stored as
    // 0. The match stops before the time stamp, which differs from run to run.
    EXPECT_NE(loaded.find(R"({"id":"b","value":1,"ts":)"), std::string::npos);
    EXPECT_NE(loaded.find(R"({"id":"c","value":0,"ts":)"), std::string::npos);

    // An empty list is a list: it is reported, not "nothing to submit".
    OrvoGameCenter_SubmitAchievements(ids, values, 0, &Answers::Callback);
    EXPECT_EQ(Only(), R"({"rc":0,"request_id":3,"data":[]})");

    const char* boards[] = {"time", "coins"};
    // The largest 64-bit score has no exact double, so it checks that scores stay integers through
    // the file and the JSON.
    const std::int64_t scores[] = {900, std::numeric_limits<std::int64_t>::max()};
    OrvoGameCenter_SubmitScores(boards, scores, 2, &Answers::Callback);
    // Takes the submit answer out, so that the next Only finds a single one.
    Settle();
    const char* asked[] = {"time", "missing"};
    OrvoGameCenter_RequestLeaderboardsWithIds(asked, 2, &Answers::Callback);
    const std::string byIds = Only();
    EXPECT_NE(byIds.find(R"({"id":"time","value":900,"rank":1,"ts":)"), std::string::npos);
    EXPECT_NE(byIds.find(R"("range_loc":1,"range_len":1,"range_data":[{"plr_id":"ada")"),
              std::string::npos);
    // A board without a score is not an error: it is listed with rank 0 and an empty range.
    EXPECT_NE(byIds.find(R"({"id":"missing","value":0,"rank":0,"ts":0,"range_loc":1,)"
                         R"("range_len":0,"range_data":[]})"),
              std::string::npos);
    OrvoGameCenter_RequestLeaderboards(&Answers::Callback);
    EXPECT_NE(Only().find(R"({"id":"coins","value":9223372036854775807,"rank":1)"),
              std::string::npos);
}

TEST_F(GameCenterPluginTest, ABoardThatFailsIsLeftOutOfTheAnswer) {
    // A kit whose second board cannot be loaded.
    class FlakyKit : public LocalGameService {
      public:
        using LocalGameService::LocalGameService;
        void LoadScores(std::string id, int scope, int time, std::uint32_t start,
                        std::uint32_t length, Completion<BoardScores> done) override {
            // Completes with an error inside the call itself, while the other boards go through
            // the base service. The plugin must cope with both and still give one answer for the
            // three boards.
            if (id == "second") return done({}, Error{5, "board gone"});
            LocalGameService::LoadScores(std::move(id), scope, time, start, length,
                                         std::move(done));
        }
    };
    auto flaky = std::make_shared<FlakyKit>(temp.path().string(), executor);
    OrvoGameCenter::ResetShared(flaky);
    OrvoGameCenter_SetAuthenticationCallback(&Answers::Callback);
    SignIn("ada");
    const char* boards[] = {"first", "second", "third"};
    engine::LogCapture log;
    OrvoGameCenter_RequestLeaderboardsWithIds(boards, 3, &Answers::Callback);
    const std::string answer = Only();
    EXPECT_NE(answer.find(R"("id":"first")"), std::string::npos);
    EXPECT_EQ(answer.find(R"("id":"second")"), std::string::npos);
    EXPECT_NE(answer.find(R"("id":"third")"), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "failed to retrive data for leaderboard "
                             "second. board gone"));
}

TEST_F(GameCenterPluginTest, RequestIdsNeverTurnNegative) {
    // Ids are handed out even though nobody is signed in. After the largest int the counter goes
    // to 0, not below, because -1 marks an answer without an id. The undrained answers are cleared
    // in TearDown.
    OrvoGameCenter::Shared().SetNextRequestId(std::numeric_limits<int>::max());
    EXPECT_EQ(OrvoGameCenter_RequestAchievements(&Answers::Callback),
              std::numeric_limits<int>::max());
    EXPECT_EQ(OrvoGameCenter_RequestAchievements(&Answers::Callback), 0);
}

TEST_F(GameCenterPluginTest, ClosingTheViewAnswersWithoutARequestId) {
    SignIn("ada");
    class Boxes : public MessageBoxes {
      public:
        // Returns at once, so the box counts as closed as soon as it is shown; the title is kept
        // for the check at the end.
        int Show(const std::string& title, const std::string&,
                 const std::vector<Button>&) override {
            titles.push_back(title);
            return 0;
        }
        std::vector<std::string> titles;
    };
    auto boxes = std::make_shared<Boxes>();
    MessageBoxes::Use(boxes);
    OrvoGameCenter_ShowAchievements(&Answers::Callback);
    executor->RunAll();
    Drain();  // the box is shown and closed in this drain
    // A second round collects what closing the box posted. Answers from the drain above would
    // still be in the list and be counted too.
    const auto answers = Settle();
    // The replacement is global, so it is taken out before the ASSERT below, which leaves the test
    // early when it fails.
    MessageBoxes::Use(nullptr);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, -1);
    EXPECT_EQ(answers[0].text, R"({"rc":0})");
    EXPECT_EQ(boxes->titles, (std::vector<std::string>{"Achievements"}));
}

TEST_F(GameCenterPluginTest, ADamagedRecordsFileGivesAnEmptyStoreAndOneError) {
    SignIn("ada");
    const std::string path = service->RecordsPath("ada");
    const std::vector<std::string> damaged = {
        "",
        "blocktime-game-service 1\nA\ta\t50\t1",                 // truncated
        "blocktime-game-service 1\nA\ta\tNaN\t1\n",              // not a number
        "blocktime-game-service 1\nA\ta\t50\t1\nA\ta\t60\t2\n",  // listed twice
        "something else\n",
        std::string(2 << 20, 'x'),  // too large
    };
    for (const std::string& bytes : damaged) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // A new capture per file: each kind of damage must log exactly one error, while the
        // request itself succeeds with an empty list.
        engine::LogCapture log;
        OrvoGameCenter_RequestAchievements(&Answers::Callback);
        const std::string answer = Only();
        EXPECT_NE(answer.find(R"("rc":0)"), std::string::npos);
        EXPECT_NE(answer.find(R"("data":[])"), std::string::npos);
        // The message is cut to 40 bytes because the last sample is 2 << 20 = 2097152 bytes long.
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << bytes.substr(0, 40);
        std::filesystem::remove(path);
    }
    // A damaged file is moved aside, not overwritten by the next write.
    std::ofstream(path) << "garbage";
    const char* ids[] = {"a"};
    const float values[] = {0.25f};
    engine::LogCapture log;
    OrvoGameCenter_SubmitAchievements(ids, values, 1, &Answers::Callback);
    Settle();
    // Counts the files moved aside that still hold the original bytes. Anything the loop above
    // left under such a name has other content and adds 0.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        if (entry.path().filename().string().find("records-ada-unreadable-") != 0) continue;
        std::ifstream aside(entry.path());
        kept += std::string((std::istreambuf_iterator<char>(aside)), {}) == "garbage";
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(GameCenterPluginTest, TheServiceNeverFollowsALink) {
    // The target holds a valid player line, so a service that followed the link would sign in eve
    // and fail the checks below.
    std::ofstream(temp.path() / "elsewhere.txt") << "id=eve\n";
    std::filesystem::create_symlink(temp.path() / "elsewhere.txt",
                                    temp.path() / LocalGameService::kPlayerFile);
    engine::LogCapture log;
    OrvoGameCenter_Authenticate();
    EXPECT_TRUE(Settle().empty());  // nobody signed in: a sign-in is asked for
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "is refused: it is a link"));
    EXPECT_FALSE(OrvoGameCenter_IsAuthenticated());
}

}  // namespace
}  // namespace native
