/*
 * Checks how a scheduler's coroutines end when they are stopped by handle or by owner: from the
 * test, from another coroutine, from themselves, from inside a wait's poll and from a frame's
 * destructor. Start runs a coroutine up to its first wait before it returns, and the frames
 * stepped afterwards resume it. The coroutines write to logs and counters that the test owns,
 * which show what code ran and, through Alive, which frames still exist. A coroutine that stops
 * itself by handle takes it by reference and waits a frame first, as the handle is assigned only
 * once Start has returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/coroutine/CoroutineTestFrame.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

using testing_support::Alive;
using testing_support::CoroutineTestFrame;
using Log = std::vector<std::string>;

Coroutine Forever(int& alive) {
    Alive guard(alive);
    for (;;)
        co_await NextFrame{};
}

Coroutine StopSelf(CoroutineScheduler& scheduler, const CoroutineHandle& self, Log& log) {
    co_await NextFrame{};
    log.push_back("before stop");
    scheduler.Stop(self);
    log.push_back("after stop");
    // Already met, but a stopped coroutine goes no further than its next suspension point.
    co_await WaitUntil([] { return true; });
    log.push_back("after next wait");
}

TEST(CoroutineStopTest, StoppingItselfEndsAtTheNextSuspensionPoint) {
    CoroutineTestFrame f;
    Log log;
    CoroutineHandle self;
    self = f.scheduler.Start(StopSelf(f.scheduler, self, log), 1);
    f.Steps(2);
    EXPECT_EQ(log, (Log{"before stop", "after stop"}));
    EXPECT_FALSE(f.scheduler.IsRunning(self));
    EXPECT_EQ(f.scheduler.Count(), 0);
}

// self is the handle of the outer coroutine given to Start. After the stop this body ends with no
// further wait, so the return to the parent is where the stop has to take hold.
Coroutine StopSelfInNested(CoroutineScheduler& scheduler, const CoroutineHandle& self) {
    co_await NextFrame{};
    scheduler.Stop(self);
}

Coroutine ParentOfSelfStopper(CoroutineScheduler& scheduler, const CoroutineHandle& self, Log& log,
                              int& alive) {
    Alive guard(alive);
    co_await StopSelfInNested(scheduler, self);
    log.push_back("parent went on");
}

TEST(CoroutineStopTest, StopInsideANestedCoroutineEndsTheParentToo) {
    CoroutineTestFrame f;
    Log log;
    int alive = 0;
    CoroutineHandle self;
    self = f.scheduler.Start(ParentOfSelfStopper(f.scheduler, self, log, alive), 1);
    f.Step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(f.scheduler.IsRunning(self));
}

// frame refers to the test's counter, so a resume logs the current number, such as "v2". With
// stopAtFrame 0 the Stop is never reached, because the first resume is already in frame 1.
Coroutine Ticker(const char* name, Log& log, CoroutineScheduler& scheduler,
                 const CoroutineHandle& victim, int stopAtFrame, const int& frame) {
    for (;;) {
        co_await NextFrame{};
        log.push_back(std::string(name) + std::to_string(frame));
        if (frame == stopAtFrame) scheduler.Stop(victim);
    }
}

TEST(CoroutineStopTest, StoppingAnotherDuringAPassKeepsItFromResuming) {
    // The victim is resumed either before or after the stopper in the pass.
    for (const bool victimFirst : {true, false}) {
        SCOPED_TRACE(victimFirst);
        CoroutineTestFrame f;
        Log log;
        CoroutineHandle victim;
        CoroutineHandle none;
        // Start order is resume order here. With the victim first, it logs v2 before the stopper
        // acts in frame 2. With it second, s2 comes first and v2 must be missing, although the
        // victim was due in that same pass.
        if (victimFirst) {
            victim = f.scheduler.Start(Ticker("v", log, f.scheduler, none, 0, f.frame), 1);
        }
        f.scheduler.Start(Ticker("s", log, f.scheduler, victim, 2, f.frame), 2);
        if (!victimFirst) {
            victim = f.scheduler.Start(Ticker("v", log, f.scheduler, none, 0, f.frame), 1);
        }
        f.Steps(3);
        const Log expected =
            victimFirst ? Log{"v1", "s1", "v2", "s2", "s3"} : Log{"s1", "v1", "s2", "s3"};
        EXPECT_EQ(log, expected);
        EXPECT_FALSE(f.scheduler.IsRunning(victim));
    }
}

Coroutine StopOwnerThenWait(CoroutineScheduler& scheduler, std::uint64_t owner, Log& log) {
    co_await NextFrame{};
    scheduler.StopAll(owner);
    log.push_back("stopped owner");
    co_await NextFrame{};
    log.push_back("still running");
}

TEST(CoroutineStopTest, StopAllStopsExactlyTheOwnersCoroutinesEvenFromInsideOne) {
    struct Case {
        const char* name;
        std::uint64_t stopperOwner;
        bool stopperSurvives;
    };
    for (const Case& c : {Case{"from another owner", 2, true}, Case{"from the owner", 1, false}}) {
        SCOPED_TRACE(c.name);
        CoroutineTestFrame f;
        Log log;
        int ownerAlive = 0;
        int otherAlive = 0;
        // Owner 1 has coroutines on both sides of the stopper in start order, so the stop must
        // reach those already resumed in this pass and those still due. Owner 3 is the bystander.
        f.scheduler.Start(Forever(ownerAlive), 1);
        const CoroutineHandle stopper =
            f.scheduler.Start(StopOwnerThenWait(f.scheduler, 1, log), c.stopperOwner);
        f.scheduler.Start(Forever(ownerAlive), 1);
        f.scheduler.Start(Forever(otherAlive), 3);
        f.scheduler.Start(Forever(ownerAlive), 1);
        f.Steps(2);
        EXPECT_EQ(ownerAlive, 0);
        EXPECT_EQ(otherAlive, 1);
        // False in both cases for different reasons: the survivor has run to its end in frame 2,
        // the other was stopped in frame 1.
        EXPECT_EQ(f.scheduler.IsRunning(stopper), false);
        const Log expected =
            c.stopperSurvives ? Log{"stopped owner", "still running"} : Log{"stopped owner"};
        EXPECT_EQ(log, expected);
        EXPECT_EQ(f.scheduler.Count(), 1);
    }
}

Coroutine NestedForever(int& alive) {
    Alive guard(alive);
    co_await Forever(alive);
}

TEST(CoroutineStopTest, StoppingACoroutineDestroysTheNestedOnesItAwaits) {
    CoroutineTestFrame f;
    int alive = 0;
    const CoroutineHandle handle = f.scheduler.Start(NestedForever(alive), 1);
    f.Step();
    EXPECT_EQ(alive, 2);
    f.scheduler.Stop(handle);
    // The count falls without another step: a suspended coroutine is destroyed inside Stop, and
    // the nested frame goes with it.
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(f.scheduler.IsRunning(handle));
    f.scheduler.Stop(handle);  // a second stop is harmless
    f.Step();
}

Coroutine Finish() {
    co_return;
}

TEST(CoroutineStopTest, StaleAndForeignHandlesNeverReachAnotherCoroutine) {
    CoroutineTestFrame f;
    CoroutineScheduler other;
    int alive = 0;
    const CoroutineHandle ended = f.scheduler.Start(Finish(), 1);
    // Finish has ended inside its Start, so its place in the scheduler is free to be taken again;
    // the two handles must still compare unequal.
    const CoroutineHandle reused = f.scheduler.Start(Forever(alive), 1);
    const CoroutineHandle foreign = other.Start(Forever(alive), 1);
    EXPECT_FALSE(f.scheduler.IsRunning(ended));
    EXPECT_NE(ended, reused);
    EXPECT_FALSE(f.scheduler.IsRunning(foreign));
    EXPECT_FALSE(f.scheduler.IsRunning(CoroutineHandle{}));
    EXPECT_TRUE(CoroutineHandle{}.IsNull());
    f.scheduler.Stop(ended);
    f.scheduler.Stop(foreign);
    f.scheduler.Stop(CoroutineHandle{});
    EXPECT_TRUE(f.scheduler.IsRunning(reused));
    EXPECT_TRUE(other.IsRunning(foreign));
    EXPECT_EQ(alive, 2);
}

// Stops its own coroutine from inside the poll, then reads its own state.
class SelfStoppingWait : public CustomYieldInstruction {
  public:
    SelfStoppingWait(CoroutineScheduler& scheduler, int& polls)
        : scheduler_(scheduler), polls_(polls) {}
    // Poll 1 comes when the wait is awaited; poll 2 stops owner 1 and still answers true. Members
    // are read after the stop, so this object, which lives in the stopped frame, must last until
    // the call returns. If the stop were ignored, poll 3 would answer false and the coroutine
    // would go on.
    bool keepWaiting() override {
        if (++polls_ == 2) scheduler_.StopAll(1);
        return polls_ < 3;
    }

  private:
    CoroutineScheduler& scheduler_;
    int& polls_;
};

Coroutine AwaitSelfStopping(CoroutineScheduler& scheduler, int& polls, int& alive, bool& after) {
    Alive guard(alive);
    co_await SelfStoppingWait(scheduler, polls);
    after = true;
}

// The predicate stops its own coroutine at the given poll: 1 is when awaited, 2 in the pass.
Coroutine AwaitSelfStoppingPredicate(CoroutineScheduler& scheduler, const CoroutineHandle& self,
                                     int stopAtPoll, int& alive, bool& after) {
    Alive guard(alive);
    co_await NextFrame{};
    int polls = 0;
    // self is copied into the predicate, while polls and stopAtPoll stay in the coroutine frame
    // and are read after the stop, so the frame has to outlive the poll. The stopping poll also
    // answers true, which must not carry the coroutine on.
    co_await WaitUntil([&, self] {
        if (++polls == stopAtPoll) scheduler.Stop(self);
        return polls >= stopAtPoll;
    });
    after = true;
}

TEST(CoroutineStopTest, AWaitStoppingItsOwnCoroutineWhilePolledIsSafe) {
    CoroutineTestFrame f;
    int polls = 0;
    int alive = 0;
    bool wentOn = false;
    // The three coroutines have different owners, since StopAll(1) in the first one's poll would
    // otherwise take the others with it.
    f.scheduler.Start(AwaitSelfStopping(f.scheduler, polls, alive, wentOn), 1);
    CoroutineHandle stopWhenAwaited;
    stopWhenAwaited = f.scheduler.Start(
        AwaitSelfStoppingPredicate(f.scheduler, stopWhenAwaited, 1, alive, wentOn), 2);
    CoroutineHandle stopInPass;
    stopInPass =
        f.scheduler.Start(AwaitSelfStoppingPredicate(f.scheduler, stopInPass, 2, alive, wentOn), 3);
    f.Steps(3);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(wentOn);
    EXPECT_EQ(f.scheduler.Count(), 0);
}

// On destruction, stops another coroutine and starts a new one.
class Meddler {
  public:
    Meddler(CoroutineScheduler& scheduler, const CoroutineHandle& victim, int& alive)
        : scheduler_(scheduler), victim_(victim), alive_(alive) {}
    // Runs while the scheduler destroys the frame holding this object, so both calls re-enter it
    // in the middle of a stop. The victim's handle is read only now, so the test may assign it
    // after the start.
    ~Meddler() {
        scheduler_.Stop(victim_);
        scheduler_.Start(Forever(alive_), 9);
    }

  private:
    CoroutineScheduler& scheduler_;
    const CoroutineHandle& victim_;
    int& alive_;
};

Coroutine Meddle(CoroutineScheduler& scheduler, const CoroutineHandle& victim, int& alive) {
    Meddler meddler(scheduler, victim, alive);
    // Declared after meddler and so destroyed before it: this count is already given back when
    // ~Meddler runs.
    Alive guard(alive);
    co_await Forever(alive);
}

TEST(CoroutineStopTest, DestroyingTheSchedulerDestroysEveryFrame) {
    int alive = 0;
    {
        auto scheduler = std::make_unique<CoroutineScheduler>();
        CoroutineHandle victim;
        scheduler->Start(Meddle(*scheduler, victim, alive), 1);
        victim = scheduler->Start(NestedForever(alive), 2);
        scheduler->Start(Forever(alive), 3);
        // Meddle and its Forever give 2, NestedForever and its Forever 2, the last Forever 1.
        EXPECT_EQ(alive, 5);
        // Explicit, so that the frames go while victim still exists; at the end of the block
        // victim, declared later, would be gone before ~Meddler read it.
        scheduler.reset();
    }
    EXPECT_EQ(alive, 0);
}

TEST(CoroutineStopTest, FrameDestructorsMayStopAndStartDuringAStop) {
    CoroutineTestFrame f;
    int alive = 0;
    CoroutineHandle victim;
    const CoroutineHandle meddler = f.scheduler.Start(Meddle(f.scheduler, victim, alive), 1);
    victim = f.scheduler.Start(NestedForever(alive), 1);
    // Both coroutines belong to owner 1, so ~Meddler stops one that this same call also covers.
    // The one it starts has owner 9 and is left alone.
    f.scheduler.StopAll(1);
    EXPECT_FALSE(f.scheduler.IsRunning(meddler));
    EXPECT_FALSE(f.scheduler.IsRunning(victim));
    EXPECT_EQ(alive, 1);  // the one the destructor started
    EXPECT_EQ(f.scheduler.Count(), 1);
}

}  // namespace
}  // namespace engine
