/*
 * Checks that coroutines which are already running wait and resume without allocating memory.
 * Endless coroutines cover the different kinds of wait, directly and nested, and the allocation
 * count is compared only after a warm-up.
 */
#include <gtest/gtest.h>

#include "engine/core/CoroutineScheduler.h"
#include "engine/coroutine/CoroutineTestFrame.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

using testing_support::AllocationCount;
using testing_support::CoroutineTestFrame;

// The first poll makes the count 1 and keeps waiting; the second makes it 2 and ends the wait.
class EveryOtherPoll : public CustomYieldInstruction {
  public:
    bool keepWaiting() override { return (++polls_ % 2) != 0; }

  private:
    int polls_ = 0;
};

Coroutine Inner(int& resumes) {
    for (;;) {
        co_await NextFrame{};
        co_await WaitForSecondsRealtime(0.5f);
        ++resumes;
    }
}

Coroutine EveryKindOfWait(int& resumes, const int& frame) {
    co_await NextFrame{};
    for (;;) {
        co_await NextFrame{};
        co_await nullptr;
        co_await WaitForSeconds(0.25f);
        co_await WaitUntil([&frame] { return frame % 3 == 0; });
        co_await WaitWhile([&frame] { return frame % 2 == 0; });
        co_await EveryOtherPoll();
        co_await WaitForFixedUpdate{};
        co_await WaitForEndOfFrame{};
        ++resumes;
    }
}

// Inner never ends, so its coroutine is created once, during the warm-up, and not inside the
// measured steps.
Coroutine NestedLoop(int& resumes) {
    co_await Inner(resumes);
}

TEST(CoroutineAllocationTest, ResumingInTheSteadyStateAllocatesNothing) {
    CoroutineTestFrame f;
    int resumes = 0;
    for (int i = 0; i < 200; ++i) {
        f.scheduler.Start(EveryKindOfWait(resumes, f.frame), static_cast<std::uint64_t>(i % 7));
        f.scheduler.Start(NestedLoop(resumes), 100);
    }
    f.Steps(20);  // lets the wait lists reach their size
    const long long before = AllocationCount();
    f.Steps(100);
    const long long allocated = AllocationCount() - before;
    EXPECT_EQ(allocated, 0);
    // Guards against passing merely because no coroutine ever completed a round.
    EXPECT_GT(resumes, 0);
}

}  // namespace
}  // namespace engine
