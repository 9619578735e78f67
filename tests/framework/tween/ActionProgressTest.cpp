/*
 * Drives actions through hand-chosen frame times and checks which progress values they receive and
 * after which pass they are removed. Each probe writes its progress and its stop into a call log,
 * so a whole run can be compared with a list of strings. For an action whose stored duration is
 * above zero, the first pass reports progress 0 whatever its dt; later passes add up dt and divide
 * by the duration, capped at 1. A computed duration of zero and an instant action skip that first
 * step and end in one pass.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/framework/tween/ActionFakes.h"

namespace orvo {
namespace {

using testing::CallLog;
using testing::FakeTarget;

struct ProgressCase {
    const char* name;
    std::shared_ptr<ActionBase> (*make)(CallLog& log);
    std::vector<float> frames;  // dt of each manager pass
    CallLog expected;           // calls seen over all passes
    // Counted from 1, so 4 means the target was empty right after the fourth pass.
    int passesUntilRemoved;     // the pass after which the target has no actions
};

std::shared_ptr<ActionBase> OneSecond(CallLog& log) {
    return testing::Probe("a", 1.0f, log);
}
std::shared_ptr<ActionBase> ZeroSeconds(CallLog& log) {
    return testing::Probe("a", 0.0f, log);
}
std::shared_ptr<ActionBase> NegativeSeconds(CallLog& log) {
    return testing::Probe("a", -2.0f, log);
}
// A ComputedDuration of 0 stays 0 instead of being raised to a tiny positive value, which is why
// this action gets progress 1 in its first pass where ZeroSeconds gets 0.
std::shared_ptr<ActionBase> ComputedZero(CallLog& log) {
    return std::make_shared<testing::ProbeAction>("a", IntervalAction::ComputedDuration{0.0f}, log);
}
std::shared_ptr<ActionBase> Instant(CallLog& log) {
    return testing::Call("a", log);
}

TEST(ActionProgressTest, StepsTurnElapsedTimeIntoProgress) {
    const std::vector<ProgressCase> cases = {
        {"1 s in 0.4 s frames",
         OneSecond,
         {0.4f, 0.4f, 0.4f, 0.4f, 0.4f},
         {"a:0", "a:0.4", "a:0.8", "a:1", "a:stop"},
         4},
        {"the first frame's dt is not counted",
         OneSecond,
         {5.0f, 0.5f, 0.5f},
         {"a:0", "a:0.5", "a:1", "a:stop"},
         3},
        {"duration 0", ZeroSeconds, {0.1f, 0.1f, 0.1f}, {"a:0", "a:1", "a:stop"}, 2},
        {"negative duration", NegativeSeconds, {0.1f, 0.1f}, {"a:0", "a:1", "a:stop"}, 2},
        {"paused duration 0 waits for time",
         ZeroSeconds,
         {0.0f, 0.0f, 0.1f},
         {"a:0", "a:0", "a:1", "a:stop"},
         3},
        {"computed duration 0 ends at once", ComputedZero, {0.1f, 0.1f}, {"a:1", "a:stop"}, 1},
        {"instant", Instant, {0.1f, 0.1f}, {"a"}, 1},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActionManager manager;
        FakeTarget target;
        CallLog log;
        manager.Run(target, c.make(log), ActionTimeMode::Scaled);
        int removedAfter = -1;
        // The passes go on after the removal, so a call made too late would show up as an extra
        // log entry.
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            manager.Update(c.frames[i], 0.0f);
            if (removedAfter < 0 && manager.ActionCount(target) == 0) {
                removedAfter = static_cast<int>(i) + 1;
            }
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(removedAfter, c.passesUntilRemoved);
    }
}

TEST(ActionProgressTest, NonPositiveDurationIsStoredAsTheSmallestPositiveFloat) {
    CallLog log;
    for (float given : {0.0f, -1.0f}) {
        testing::ProbeAction action("a", given, log);
        EXPECT_EQ(action.Duration(), std::numeric_limits<float>::denorm_min());
        EXPECT_EQ(action.Duration(), 1.401298e-45f);
    }
    EXPECT_EQ(testing::ProbeAction("a", IntervalAction::ComputedDuration{0.0f}, log).Duration(),
              0.0f);
}

TEST(ActionProgressTest, RestartingAStoppedActionBeginsAgainAtZero) {
    ActionManager manager;
    FakeTarget target;
    CallLog log;
    auto action = testing::Probe("a", 1.0f, log);
    manager.Run(target, action, ActionTimeMode::Scaled);
    manager.Update(0.5f, 0.0f);
    manager.Update(0.5f, 0.0f);
    // Two passes of 0.5 s leave only 0.5 s elapsed, because the first one is not counted.
    EXPECT_EQ(action->Elapsed(), 0.5f);
    manager.StopAction(target, *action);
    EXPECT_EQ(action->Target(), nullptr);
    manager.Run(target, action, ActionTimeMode::Scaled);
    EXPECT_EQ(action->Elapsed(), 0.0f);
    manager.Update(0.5f, 0.0f);
    // The last entry is "a:0" and not "a:1": the half second from before the stop is gone.
    EXPECT_EQ(log, (CallLog{"a:0", "a:0.5", "a:stop", "a:0"}));
}

}  // namespace
}  // namespace orvo
