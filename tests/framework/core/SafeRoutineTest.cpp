/*
 * Steps coroutines by hand, without an engine loop: each test owns a scheduler and a frame counter
 * and looks at the state between steps. Start already runs a routine up to its first suspension,
 * so the first step's effects are checked before a frame has passed. The wrapper tests then
 * compare three views of one run: whether the handle still runs, what the wrapper kept, and what
 * reached the log. The last test applies the same stepping to a coroutine that spreads a list over
 * several frames.
 */
#include "framework/core/SafeRoutine.h"

#include <gtest/gtest.h>

#include "engine/core/CoroutineScheduler.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/core/CollectUnsynced.h"

namespace orvo {
namespace {

using engine::Coroutine;
using engine::CoroutineScheduler;

// The counter is raised before the time is computed, so the first call begins the frame at 0.02 s
// and the second at 0.04 s. Keep one counter per scheduler, or its time would jump back.
void StepFrame(CoroutineScheduler& scheduler, int& frame) {
    ++frame;
    scheduler.BeginFrame({frame * 0.02, frame * 0.02});
    scheduler.RunAfterUpdate();
}

// The coroutine frame stores the reference, not a copy, so the caller's counter must outlive the
// routine.
Coroutine ThrowOnSecondStep(int& steps) {
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
    throw engine::InvalidOperationException("second step");
}

Coroutine TwoSteps(int& steps) {
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
}

TEST(SafeRoutineTest, AnErrorInTheInnerSequenceIsLoggedKeptAndEndsIt) {
    engine::LogCapture log;
    CoroutineScheduler scheduler;
    int frame = 0;
    int steps = 0;
    SafeRoutine routine(ThrowOnSecondStep(steps));
    const auto handle = scheduler.Start(routine.Run(), 1);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(scheduler.IsRunning(handle));
    StepFrame(scheduler, frame);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_TRUE(routine.HasError());
    // Rethrowing gives back the original type, which shows that the exception object itself was
    // kept and not just its message.
    EXPECT_THROW(std::rethrow_exception(routine.Error()), engine::InvalidOperationException);
    // Logged once, by the wrapper; the scheduler never saw it.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "second step"));
}

TEST(SafeRoutineTest, ASequenceThatEndsWellOrIsMissingSucceeds) {
    CoroutineScheduler scheduler;
    int frame = 0;
    int steps = 0;
    SafeRoutine routine(TwoSteps(steps));
    const auto handle = scheduler.Start(routine.Run(), 1);
    StepFrame(scheduler, frame);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_TRUE(routine.Succeeded());

    // A default-constructed coroutine has nothing to run, so the wrapper finishes inside Start and
    // no frame is stepped before the checks.
    SafeRoutine empty{Coroutine()};
    const auto ended = scheduler.Start(empty.Run(), 1);
    EXPECT_FALSE(scheduler.IsRunning(ended));
    EXPECT_TRUE(empty.Succeeded());
}

struct Record {
    bool synced;
    bool IsSynced() const { return synced; }
};

TEST(CollectUnsyncedTest, VisitsOneRecordPerFrameAndKeepsTheUnsyncedInOrder) {
    CoroutineScheduler scheduler;
    int frame = 0;
    std::vector<std::shared_ptr<Record>> records;
    // One record is visited in Start and one in each step. With these flags the destination holds
    // 1, 1, 2 and 3 entries in turn, taken from records 0, 2 and 3.
    for (bool synced : {false, true, false, false}) {
        records.push_back(std::make_shared<Record>(Record{synced}));
    }
    auto destination = std::make_shared<std::vector<std::shared_ptr<Record>>>();
    const auto handle = scheduler.Start(CollectUnsynced(records, destination), 1);
    EXPECT_EQ(destination->size(), 1u);
    StepFrame(scheduler, frame);
    EXPECT_EQ(destination->size(), 1u);  // the second record is synced
    StepFrame(scheduler, frame);
    EXPECT_EQ(destination->size(), 2u);
    StepFrame(scheduler, frame);
    // An assertion, because the lines below index three elements.
    ASSERT_EQ(destination->size(), 3u);
    EXPECT_EQ((*destination)[0], records[0]);
    EXPECT_EQ((*destination)[1], records[2]);
    EXPECT_EQ((*destination)[2], records[3]);
    // The last record was visited in the step before; by the end of this one the coroutine must
    // have finished.
    StepFrame(scheduler, frame);
    EXPECT_FALSE(scheduler.IsRunning(handle));
}

}  // namespace
}  // namespace orvo
