/*
 * Checks that an exception escaping a coroutine is logged once, ends that coroutine and leaves its
 * neighbour running. Each coroutine below fails at a different point: in its body, inside a wait's
 * condition, or by calling back into the scheduler. One table-driven test runs them all, using
 * Alive guards to see that their locals were destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/coroutine/CoroutineTestFrame.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

using testing_support::Alive;
using testing_support::CoroutineTestFrame;

Coroutine ThrowAtOnce(int& alive) {
    Alive guard(alive);
    throw ArgumentException("thrown at start");
    // Never reached, but it makes this function a coroutine; without it the throw would leave an
    // ordinary function call before Start was entered.
    co_return;
}

Coroutine ThrowLater(int& alive) {
    Alive guard(alive);
    co_await NextFrame{};
    throw std::runtime_error("thrown after a frame");
}

Coroutine ThrowInPredicate(int& alive, const int& frame) {
    Alive guard(alive);
    // The exception comes from the scheduler's polling of the condition in frame 2, not from the
    // coroutine's own code.
    co_await WaitUntil([&frame]() -> bool {
        if (frame == 2) throw KeyNotFoundException("thrown by a predicate");
        return false;
    });
}

class ThrowingWait : public CustomYieldInstruction {
  public:
    explicit ThrowingWait(const int& frame) : frame_(frame) {}
    bool keepWaiting() override {
        if (frame_ == 2) throw FormatException("thrown by keepWaiting");
        return true;
    }

  private:
    const int& frame_;
};

Coroutine ThrowInCustomWait(int& alive, const int& frame) {
    Alive guard(alive);
    co_await ThrowingWait(frame);
}

// An int has no message to report, so the log is expected to name EngineException instead.
Coroutine ThrowNonStandard(int& alive) {
    Alive guard(alive);
    co_await NextFrame{};
    throw 42;
}

Coroutine PassInsideAPass(int& alive, CoroutineScheduler& scheduler) {
    Alive guard(alive);
    co_await NextFrame{};
    // This runs while the scheduler is resuming this coroutine, and a pass started inside another
    // is refused with InvalidOperationException.
    scheduler.RunAfterUpdate();
}

Coroutine CountFrames(int& frames) {
    for (;;) {
        co_await NextFrame{};
        ++frames;
    }
}

TEST(CoroutineFailureTest, AnEscapingExceptionIsLoggedAndEndsOnlyThatCoroutine) {
    struct Case {
        const char* logged;
        std::function<Coroutine(int&, CoroutineTestFrame&)> make;
    };
    const std::vector<Case> cases = {
        {"ArgumentException: thrown at start", [](int& a, auto&) { return ThrowAtOnce(a); }},
        {"std::exception: thrown after a frame", [](int& a, auto&) { return ThrowLater(a); }},
        {"KeyNotFoundException: thrown by a predicate",
         [](int& a, CoroutineTestFrame& f) { return ThrowInPredicate(a, f.frame); }},
        {"FormatException: thrown by keepWaiting",
         [](int& a, CoroutineTestFrame& f) { return ThrowInCustomWait(a, f.frame); }},
        {"EngineException", [](int& a, auto&) { return ThrowNonStandard(a); }},
        {"InvalidOperationException",
         [](int& a, CoroutineTestFrame& f) { return PassInsideAPass(a, f.scheduler); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Must exist before Start, since the first case already throws there.
        LogCapture capture;
        CoroutineTestFrame f;
        int alive = 0;
        int bystanderFrames = 0;
        const CoroutineHandle failing = f.scheduler.Start(c.make(alive, f), 1);
        // Shares the second argument with the failing coroutine, and must still count all 3
        // frames.
        f.scheduler.Start(CountFrames(bystanderFrames), 1);
        f.Steps(3);
        EXPECT_FALSE(f.scheduler.IsRunning(failing));
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(capture.Count(LogType::Exception), 1);
        EXPECT_TRUE(capture.Contains(LogType::Exception, c.logged));
        EXPECT_EQ(bystanderFrames, 3);
    }
}

}  // namespace
}  // namespace engine
