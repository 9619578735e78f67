/*
 * Checks how one coroutine waits for another, either by awaiting it directly as a nested call or
 * by awaiting the handle of one started separately. Start runs a coroutine up to its first
 * suspension, and each Step then advances the frame, so the tests compare what has happened after
 * each of these. They also cover cycles, empty coroutines and exceptions passing from child to
 * parent.
 */
#include <gtest/gtest.h>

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
using Log = std::vector<std::string>;

Coroutine Child(Log& log, int frames) {
    log.push_back("child begins");
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    log.push_back("child ends");
}

Coroutine Parent(Log& log, int childFrames) {
    log.push_back("parent begins");
    co_await Child(log, childFrames);
    log.push_back("parent goes on");
}

TEST(CoroutineNestingTest, NestedCoroutineRunsToCompletionBeforeTheParentGoesOn) {
    struct Case {
        int childFrames;
        Log afterStart;
        Log afterFirstFrame;
    };
    const std::vector<Case> cases = {
        // A child that never suspends costs the parent no frame.
        {0, {"parent begins", "child begins", "child ends", "parent goes on"}, {}},
        {1, {"parent begins", "child begins"}, {"child ends", "parent goes on"}},
        {2, {"parent begins", "child begins"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.childFrames);
        CoroutineTestFrame f;
        Log log;
        const CoroutineHandle handle = f.scheduler.Start(Parent(log, c.childFrames), 1);
        EXPECT_EQ(log, c.afterStart);
        log.clear();
        f.Step();
        EXPECT_EQ(log, c.afterFirstFrame);
        // A child of 1 frame finishes within the single step and its parent with it; only the
        // child of 2 frames is still waiting.
        EXPECT_EQ(f.scheduler.IsRunning(handle), c.childFrames > 1);
    }
}

Coroutine Level(int depth, int& deepest) {
    if (depth == 0) {
        co_await NextFrame{};
        deepest = 1;
        co_return;
    }
    co_await Level(depth - 1, deepest);
    ++deepest;
}

// The innermost level sets 1 and the 50 levels above it add 1 each, giving 51. All of this happens
// in one step, so returning through a level costs no frame.
TEST(CoroutineNestingTest, DeepNestingUnwindsLevelByLevel) {
    CoroutineTestFrame f;
    int levels = 0;
    const CoroutineHandle handle = f.scheduler.Start(Level(50, levels), 1);
    EXPECT_EQ(levels, 0);
    f.Step();
    EXPECT_EQ(levels, 51);
    EXPECT_FALSE(f.scheduler.IsRunning(handle));
}

Coroutine WaitForever() {
    co_await WaitUntil([] { return false; });
}

// The handle is held by reference, so the variable passed in must outlive the coroutine's use of
// it.
Coroutine AwaitHandle(const CoroutineHandle& awaited, bool& resumed) {
    co_await NextFrame{};
    co_await awaited;
    resumed = true;
}

TEST(CoroutineNestingTest, AwaitingAHandleResumesOnceThatCoroutineEndsOrIsStopped) {
    CoroutineTestFrame f;
    const CoroutineHandle target = f.scheduler.Start(WaitForever(), 1);
    bool resumed = false;
    f.scheduler.Start(AwaitHandle(target, resumed), 2);
    f.Steps(3);
    EXPECT_FALSE(resumed);
    f.scheduler.Stop(target);
    f.Step();
    EXPECT_TRUE(resumed);
}

// None of the three handles can ever be signalled by this scheduler: one has already ended, one
// belongs to a scheduler that is never stepped, and one is empty. Waiting on them would hang, so
// the coroutine must finish within the step that reaches the await.
TEST(CoroutineNestingTest, AwaitingAFinishedOrForeignHandleGoesOnAtOnce) {
    CoroutineTestFrame f;
    CoroutineScheduler other;
    Log log;
    const CoroutineHandle finished = f.scheduler.Start(Child(log, 0), 1);
    const CoroutineHandle foreign = other.Start(WaitForever(), 1);
    for (const CoroutineHandle& awaited : {finished, foreign, CoroutineHandle{}}) {
        bool resumed = false;
        f.scheduler.Start(AwaitHandle(awaited, resumed), 2);
        f.Step();
        EXPECT_TRUE(resumed);
    }
}

Coroutine AwaitEachOther(CoroutineHandle& other) {
    // Start returns the handle only after the coroutine has first suspended. Waiting a frame
    // before reading the reference lets the caller store the handle there.
    co_await NextFrame{};
    co_await other;
}

TEST(CoroutineNestingTest, AwaitingItselfOrACycleIsRefused) {
    LogCapture capture;
    CoroutineTestFrame f;
    CoroutineHandle self;
    self = f.scheduler.Start(AwaitEachOther(self), 1);
    CoroutineHandle first;
    CoroutineHandle second;
    first = f.scheduler.Start(AwaitEachOther(second), 1);
    second = f.scheduler.Start(AwaitEachOther(first), 1);
    f.Step();
    EXPECT_FALSE(f.scheduler.IsRunning(self));
    // The first of the pair waits for the second; the second closing the cycle is refused.
    EXPECT_FALSE(f.scheduler.IsRunning(second));
    // One exception is for the coroutine awaiting itself, the other for the second of the pair.
    // The first is not at fault: it resumes and ends in the next step, because the coroutine it
    // awaited has ended.
    EXPECT_EQ(capture.Count(LogType::Exception, "InvalidOperationException"), 2);
    f.Step();
    EXPECT_FALSE(f.scheduler.IsRunning(first));
}

Coroutine ThrowAfter(int frames, int& alive) {
    Alive guard(alive);
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    throw InvalidOperationException("child failed");
}

Coroutine CatchNested(std::string& caught, bool& wentOn, int& alive) {
    Alive guard(alive);
    try {
        co_await ThrowAfter(1, alive);
    } catch (const InvalidOperationException& e) {
        caught = e.what();
    }
    // C++ does not allow co_await inside a catch handler, so this wait stands after it. It shows
    // that the parent can still suspend normally once it has caught the exception.
    co_await NextFrame{};
    wentOn = true;
}

TEST(CoroutineNestingTest, NestedExceptionReachesTheParentWhichMayCatchIt) {
    LogCapture capture;
    CoroutineTestFrame f;
    std::string caught;
    bool wentOn = false;
    int alive = 0;
    f.scheduler.Start(CatchNested(caught, wentOn, alive), 1);
    // The first step makes the child throw and the parent catch; the second ends the parent's own
    // wait.
    f.Steps(2);
    EXPECT_EQ(caught, "child failed");
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(capture.Count(LogType::Exception), 0);
}

Coroutine LetNestedThrow(bool& wentOn, int& alive) {
    Alive guard(alive);
    co_await ThrowAfter(1, alive);
    wentOn = true;
}

TEST(CoroutineNestingTest, UncaughtNestedExceptionEndsTheParentAndIsLoggedOnce) {
    LogCapture capture;
    CoroutineTestFrame f;
    bool wentOn = false;
    int alive = 0;
    const CoroutineHandle handle = f.scheduler.Start(LetNestedThrow(wentOn, alive), 1);
    f.Step();
    EXPECT_FALSE(f.scheduler.IsRunning(handle));
    EXPECT_FALSE(wentOn);
    EXPECT_EQ(alive, 0);
    // The exception passes through two coroutines but is logged only where it leaves the outermost
    // one.
    EXPECT_EQ(capture.Count(LogType::Exception), 1);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "InvalidOperationException: child failed"));
}

Coroutine AwaitEmpty() {
    co_await Coroutine{};
}

// The two errors surface differently. Awaiting an empty coroutine fails inside a running one, so
// it is logged during Start without any step; starting an empty one throws straight to the caller.
TEST(CoroutineNestingTest, AwaitingOrStartingAnEmptyCoroutineIsAnError) {
    LogCapture capture;
    CoroutineTestFrame f;
    f.scheduler.Start(AwaitEmpty(), 1);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "ArgumentNullException"));
    EXPECT_THROW(f.scheduler.Start(Coroutine{}, 7), ArgumentNullException);
}

}  // namespace
}  // namespace engine
