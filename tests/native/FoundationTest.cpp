/*
 * Checks the plugin's base layer: posted answers, JSON texts, log levels, application events and
 * copied strings. A posted answer waits in the main-thread queue until the test calls Drain;
 * Answers::Callback then appends it to the shared Answers list, where the tests read it. Notify
 * and the simulated memory warning reach listeners within the call, while SDL window events wait
 * for the drain. The fixture starts the foundation and empties queue and list before a test, which
 * is why the cases can compare exact counts.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/Debug.h"
#include "native/JsonText.h"
#include "native/OrvoPlugin.h"
#include "tests/native/NativeFixture.h"

namespace native {
namespace {

using testing::Answers;

class FoundationTest : public testing::NativeFixture {};

TEST_F(FoundationTest, AnswersFromManyThreadsArriveOnlyInTheDrainInOrderPerPoster) {
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                // The id carries both the poster and the position: thread 2 posting item 7 sends
                // 2007, and the check below splits it into 2007 / 1000 = 2 and 2007 % 1000 = 7.
                // This needs kEach to stay at or below 1000.
                OrvoFoundation::DispatchResult(&Answers::Callback, t * 1000 + i, std::to_string(i));
            }
        });
    }
    // Joining first makes the count below exact: all 4 * 50 = 200 answers are in the queue before
    // it is drained.
    for (auto& poster : posters)
        poster.join();
    EXPECT_TRUE(Answers::List().empty());  // nothing runs inside the posting calls
    EXPECT_EQ(Drain(), kThreads * kEach);
    // Holds the item number expected next from each poster. Answers of different threads may
    // interleave freely, but those of one thread must count up from 0 without a gap.
    std::vector<int> next(kThreads, 0);
    for (const auto& answer : Answers::List()) {
        const int poster = answer.id / 1000;
        EXPECT_EQ(answer.id % 1000, next[static_cast<std::size_t>(poster)]++);
    }
    // A null callback posts nothing.
    OrvoFoundation::DispatchResult(nullptr, 1, "x");
    EXPECT_EQ(Drain(), 0);
}

// An id of -1 leaves request_id out, while 0 is a real id and is written. An error adds its code
// and message and turns the rc of 0 into 1.
TEST_F(FoundationTest, EnvelopesCarryTheRequestIdOnlyWhenThereIsOne) {
    struct Case {
        int id;
        int rc;
        std::optional<OrvoFoundation::SystemError> error;
        const char* text;
    };
    const Case cases[] = {
        {-1, 0, {}, R"({"rc":0})"},
        {0, 0, {}, R"({"rc":0,"request_id":0})"},
        {7, -101, {}, R"({"rc":-101,"request_id":7})"},
        {3, 0, OrvoFoundation::SystemError{-1009, "Offline"},
         R"({"rc":1,"request_id":3,"error_code":-1009,"error_message":"Offline"})"},
    };
    for (const Case& c : cases) {
        // The whole text is compared, so the order of the keys is part of what is tested.
        EXPECT_EQ(OrvoFoundation::Envelope(c.id, c.rc, c.error).Write(), c.text);
    }
}

TEST_F(FoundationTest, TheJsonWriterIsStrict) {
    JsonText object = JsonText::MakeObject();
    object.Set("text", std::string("a\"b\\c\n\x01\x7f\xC3\xA9"));
    object.Set("third", 1.0f / 3.0f);
    // Both integer limits need more digits than a double holds exactly, so they would come out
    // altered if the writer went through floating point.
    object.Set("big", std::numeric_limits<std::int64_t>::min());
    object.Set("ts", std::numeric_limits<std::uint64_t>::max());
    const auto text = object.Write();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "{\"text\":\"a\\\"b\\\\c\\n\\u0001\\u007f\xC3\xA9\",\"third\":0.33333334,"
              "\"big\":-9223372036854775808,\"ts\":18446744073709551615}");
    // The float reads back as the same float.
    EXPECT_EQ(std::strtof("0.33333334", nullptr), 1.0f / 3.0f);
    // What JSON cannot hold fails the write, and the answer goes out as a null text.
    for (JsonText bad : {JsonText(std::string("\xC3")), JsonText(std::string("\xED\xA0\x80")),
                         JsonText(std::nanf("")), JsonText(INFINITY)}) {
        // The values are a UTF-8 lead byte without its continuation, an encoded surrogate
        // (U+D800), a NaN and an infinity. One of them under "data" fails the entire envelope,
        // although rc and request_id are fine.
        JsonText envelope = OrvoFoundation::Envelope(1, 0);
        envelope.Set("data", bad);
        EXPECT_FALSE(envelope.Write());
        // A new capture for each value keeps the expected count at 1. The error is logged during
        // DispatchJson, before anything is drained.
        engine::LogCapture log;
        OrvoFoundation::DispatchJson(&Answers::Callback, 1, envelope);
        EXPECT_EQ(log.Count(engine::LogType::Error, "JSON serialization error"), 1);
    }
    Drain();
    // One null text per bad value was posted, and none was drained inside the loop. The assertion
    // also guards the index below.
    ASSERT_EQ(Answers::List().size(), 4u);
    EXPECT_EQ(Answers::List()[0].text, "<null>");
}

TEST_F(FoundationTest, LoggersWriteByLevel) {
    struct Case {
        int level;
        int lines;  // of error, warning, debug, info, in that order
    };
    // Levels are cumulative: level 2 lets the error and the warning through and holds back debug
    // and info, which gives two lines.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    for (const Case& c : cases) {
        OrvoLog::GameCenter().SetLevel(c.level);
        engine::LogCapture log;
        OrvoLog::GameCenter().Error("e");
        OrvoLog::GameCenter().Warning("w", "OrvoGameCenter");
        OrvoLog::GameCenter().Debug("d");
        OrvoLog::GameCenter().Info("i", "OrvoGameCenter");
        EXPECT_EQ(static_cast<int>(log.Entries().size()), c.lines) << "level " << c.level;
        // The formats can be compared at level 4 alone, where all four lines are written. A tag
        // goes in front of the level name, and debug and info share LogType::Log.
        if (c.level == 4) {
            EXPECT_TRUE(log.Contains(engine::LogType::Error, "[Error] e"));
            EXPECT_TRUE(log.Contains(engine::LogType::Warning, "OrvoGameCenter: [Warning] w"));
            EXPECT_TRUE(log.Contains(engine::LogType::Log, "[Debug] d"));
            EXPECT_TRUE(log.Contains(engine::LogType::Log, "OrvoGameCenter: [Info] i"));
        }
    }
    OrvoFoundation_SetLogLevel(3);
    EXPECT_EQ(OrvoFoundation_LogLevel(), 3);
    EXPECT_EQ(OrvoLog::GameCenter().Level(), 4);  // the two loggers are separate
}

// Records the notifications it hears and can change the listener list while it hears one.
class ProbeListener : public AppListener {
  public:
    explicit ProbeListener(std::vector<std::string>& heard, std::string name)
        : heard_(heard), name_(std::move(name)) {}
    // The name is recorded before the hook runs, so a listener that removes itself in the hook
    // still shows up in the record.
    void OnApplicationDidBecomeActive() override {
        heard_.push_back(name_ + " active");
        if (onActive) onActive();
    }
    void OnApplicationDidReceiveMemoryWarning() override { heard_.push_back(name_ + " memory"); }
    // Optional hook run inside the notification; left empty, it is skipped.
    std::function<void()> onActive;

  private:
    std::vector<std::string>& heard_;
    std::string name_;
};

// The memory handler is a plain function pointer with no room for context, so it finds the test's
// vector through this global. It must be null again before that vector is destroyed.
std::vector<std::string>* handlerLog = nullptr;
void MemoryHandler() {
    if (handlerLog != nullptr) handlerLog->push_back("handler");
}

TEST_F(FoundationTest, ListenerChangesDuringAFanOutApplyAfterItInTheOrderMade) {
    std::vector<std::string> heard;
    auto a = std::make_shared<ProbeListener>(heard, "a");
    auto b = std::make_shared<ProbeListener>(heard, "b");
    auto late = std::make_shared<ProbeListener>(heard, "late");
    OrvoFoundation::AddAppListener(a);
    OrvoFoundation::AddAppListener(b);
    // Capturing by reference keeps the listener from owning itself through its own hook.
    a->onActive = [&] {
        OrvoFoundation::RemoveAppListener(a);  // removes itself
        OrvoFoundation::AddAppListener(late);  // added and removed in the same fan-out
        OrvoFoundation::RemoveAppListener(late);
    };
    OrvoFoundation::Notify(AppNotification::DidBecomeActive);
    EXPECT_EQ(heard, (std::vector<std::string>{"a active", "b active"}));
    // Two listeners, minus a, plus late, minus late leaves b. Applying late's removal before its
    // addition would leave late registered and give 2.
    EXPECT_EQ(OrvoFoundation::AppDelegate()->ListenerCount(), 1);
    heard.clear();
    OrvoFoundation::Notify(AppNotification::DidBecomeActive);
    EXPECT_EQ(heard, (std::vector<std::string>{"b active"}));
}

TEST_F(FoundationTest, TheMemoryWarningHandlerSetBeforeStartSurvivesIt) {
    std::vector<std::string> heard;
    handlerLog = &heard;
    // The fixture has already started the foundation, so it is stopped here to set the handler in
    // the stopped state.
    OrvoFoundation::Stop();
    OrvoFoundation_SetMemoryWarningHandler(&MemoryHandler);
    OrvoFoundation_Start();
    auto listener = std::make_shared<ProbeListener>(heard, "listener");
    OrvoFoundation::AddAppListener(listener);
    OrvoFoundation_SimulateMemoryWarning();
    // The order counts too: the handler runs before the listeners.
    EXPECT_EQ(heard, (std::vector<std::string>{"handler", "listener memory"}));
    // Without a handler the listeners still hear it.
    heard.clear();
    OrvoFoundation_SetMemoryWarningHandler(nullptr);
    OrvoFoundation_SimulateMemoryWarning();
    EXPECT_EQ(heard, (std::vector<std::string>{"listener memory"}));
    handlerLog = nullptr;
}

TEST_F(FoundationTest, WindowFocusAndMinimizeAreTheApplicationsLifecycle) {
    // SDL_PushEvent needs SDL's event queue, which this subsystem sets up.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::vector<std::string> heard;
    class Lifecycle : public AppListener {
      public:
        explicit Lifecycle(std::vector<std::string>& heard) : heard_(heard) {}
        void OnApplicationDidBecomeActive() override { heard_.push_back("active"); }
        void OnApplicationWillResignActive() override { heard_.push_back("resign"); }
        void OnApplicationDidEnterBackground() override { heard_.push_back("background"); }
        void OnApplicationWillEnterForeground() override { heard_.push_back("foreground"); }

      private:
        std::vector<std::string>& heard_;
    };
    auto listener = std::make_shared<Lifecycle>(heard);
    OrvoFoundation::AddAppListener(listener);
    // Five events give four calls. The second RESTORED finds the application already in the
    // foreground and must not report it again.
    for (const auto kind :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(kind);
        SDL_PushEvent(&event);
    }
    EXPECT_TRUE(heard.empty());  // heard on the main thread's drain, not where SDL saw it
    Drain();
    EXPECT_EQ(heard, (std::vector<std::string>{"resign", "background", "foreground", "active"}));
    // Drops events still in SDL's queue so that later tests do not meet them; the quit then
    // balances the init above.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(FoundationTest, CopiesAreMallocedAndNullStaysNull) {
    EXPECT_EQ(OrvoFoundation_CopyString(nullptr), nullptr);
    char* copy = OrvoFoundation_CopyString("player");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "player");
    // The copy belongs to the caller and is released with free, not delete.
    std::free(copy);
}

}  // namespace
}  // namespace native
