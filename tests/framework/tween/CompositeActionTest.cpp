/*
 * Checks how actions that contain other actions hand progress to their children, and what happens
 * when a child throws, stops its parent or frees the target. A sequence and a repeat turn overall
 * progress into a current child or repetition and finish those they pass; a parallel updates its
 * children side by side. The fixture holds one manager, one fake target and one call log. Tests
 * either run an action through the manager, where time and removal count, or call StartWithTarget,
 * Update and Stop themselves, in that order, to choose the exact progress.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Debug.h"
#include "framework/tween/ArgCallbackAction.h"
#include "framework/tween/CallbackAction.h"
#include "framework/tween/DelayAction.h"
#include "framework/tween/PairCallbackAction.h"
#include "framework/tween/ParallelAction.h"
#include "framework/tween/RepeatAction.h"
#include "framework/tween/RepeatForeverAction.h"
#include "framework/tween/SequenceAction.h"
#include "framework/tween/TargetCallbackAction.h"
#include "tests/framework/tween/ActionFakes.h"

namespace orvo {
namespace {

using testing::CallLog;
using testing::FakeTarget;
using testing::Probe;
using testing::ProbeAction;

constexpr ActionTimeMode kScaled = ActionTimeMode::Scaled;

class CompositeActionTest : public ::testing::Test {
  protected:
    // One manager pass per dt.
    void Frames(std::initializer_list<float> dts) {
        // Both time arguments get the same dt, so it does not matter here which of them an action
        // listens to.
        for (float dt : dts)
            manager.Update(dt, dt);
    }
    // The name is copied into the lambda because the parameter is gone by the time the callback
    // runs. A runState of 0 runs the callback once, 1 on every update and -1 not at all.
    std::shared_ptr<CallbackAction> Callback(std::string name, int runState = 0) {
        return std::make_shared<CallbackAction>([this, name] { log.push_back(name); }, runState);
    }
    // ComputedDuration keeps the duration at exactly 0; a plain 0.0f would be stored as the
    // smallest positive float and take the ordinary timed path.
    std::shared_ptr<ProbeAction> ZeroLength(std::string name) {
        return std::make_shared<ProbeAction>(std::move(name),
                                             IntervalAction::ComputedDuration{0.0f}, log);
    }

    ActionManager manager;
    FakeTarget target;
    CallLog log;
};

TEST_F(CompositeActionTest, SequenceFinishesEveryChildItPassesInOneFrame) {
    auto sequence = std::make_shared<SequenceAction>(
        ActionList{Probe("a", 1.0f, log), Callback("call"), Probe("b", 1.0f, log)});
    // The callback adds nothing to the length: 1 + 0 + 1.
    EXPECT_EQ(sequence->Duration(), 2.0f);
    manager.Run(target, sequence, kScaled);
    Frames({0.0f, 0.5f, 1.25f});  // progress 0, 0.25, then a jump to 0.875
    // At 0.875 "a" and the callback are already behind, so both are finished first. "b" owns the
    // second half and gets (0.875 - 0.5) / 0.5 = 0.75.
    EXPECT_EQ(log, (CallLog{"a:0", "a:0.5", "a:1", "a:stop", "call", "b:0.75"}));
    Frames({0.25f});
    EXPECT_EQ(log.back(), "b:stop");
    EXPECT_EQ(log[log.size() - 2], "b:1");
    EXPECT_EQ(manager.ActionCount(target), 0);
}

TEST_F(CompositeActionTest, SequenceSharesProgressByDuration) {
    // With lengths 1 and 3, "a" owns progress 0 to 0.25 and "b" the rest. Progress 0.125 is
    // therefore half of "a", and 0.625 gives "b" (0.625 - 0.25) / 0.75 = 0.5.
    auto sequence =
        std::make_shared<SequenceAction>(ActionList{Probe("a", 1.0f, log), Probe("b", 3.0f, log)});
    sequence->StartWithTarget(target);
    sequence->Update(0.125f);
    sequence->Update(0.25f);  // a boundary belongs to the earlier child
    sequence->Update(0.625f);
    sequence->Update(1.0f);
    // "a:1" appears twice: once for the update that lands on its end, and once more when the
    // sequence leaves it for "b".
    EXPECT_EQ(log, (CallLog{"a:0.5", "a:1", "a:1", "a:stop", "b:0.5", "b:1"}));
    // Direct updates do not stop the last child, even at progress 1; that is left to the
    // sequence's own Stop.
    sequence->Stop();
    EXPECT_EQ(log.back(), "b:stop");
}

TEST_F(CompositeActionTest, SequenceStepsBackWhenProgressGoesBackwards) {
    auto sequence =
        std::make_shared<SequenceAction>(ActionList{Probe("a", 1.0f, log), Probe("b", 1.0f, log)});
    sequence->StartWithTarget(target);
    sequence->Update(0.75f);
    log.clear();
    sequence->Update(0.25f);
    // The later child is put back to 0 and stopped before the earlier one resumes. In the other
    // order, the rewind of "b" could overwrite what "a" has just set.
    EXPECT_EQ(log, (CallLog{"b:0", "b:stop", "a:0.5"}));
}

TEST_F(CompositeActionTest, CallbacksOpeningOrMakingUpASequenceRunAtOnce) {
    manager.Run(
        target,
        std::make_shared<SequenceAction>(ActionList{Callback("first"), Probe("a", 1.0f, log)}),
        kScaled);
    Frames({0.1f});
    // Progress 0 is also the end of the callback's empty share, and a boundary belongs to the
    // earlier child, so "a" gets its first update only in the next frame.
    EXPECT_EQ(log, (CallLog{"first"}));

    log.clear();
    auto onlyCallbacks =
        std::make_shared<SequenceAction>(ActionList{Callback("1"), Callback("2"), Callback("3")});
    EXPECT_EQ(onlyCallbacks->Duration(), 0.0f);
    FakeTarget other;
    manager.Run(other, onlyCallbacks, kScaled);
    Frames({0.1f});
    // The first sequence is still running on its own target and is updated before the new one. The
    // three callbacks have no length between them, so they run and end in a single pass.
    EXPECT_EQ(log, (CallLog{"a:0.1", "1", "2", "3"}));
    EXPECT_EQ(manager.ActionCount(other), 0);
}

TEST_F(CompositeActionTest, ProgressJustBelowOneWhereTheSharesFallShortStaysOnTheLastChild) {
    // Ten shares of 0.1 s add up to less than the float just below 1.
    ActionList children;
    for (int i = 0; i < 10; ++i)
        children.push_back(Probe(std::to_string(i), 0.1f, log));
    auto sequence = std::make_shared<SequenceAction>(children);
    sequence->StartWithTarget(target);
    // This is the largest float below 1. It lies beyond the summed shares, so a search for the
    // child whose share contains it finds none and has to settle on the last one.
    sequence->Update(0.99999994f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[log.size() - 2], "8:stop");
    // rfind with position 0 is a prefix test; substr(2) below then cuts off "9:" to leave the
    // number.
    ASSERT_EQ(log.back().rfind("9:", 0), 0u) << log.back();
    EXPECT_NEAR(std::stof(log.back().substr(2)), 1.0f, 1e-5f);
    sequence->Update(1.0f);
    EXPECT_EQ(log.back(), "9:1");
    sequence->Stop();
    EXPECT_EQ(log.back(), "9:stop");
}

TEST_F(CompositeActionTest, SequenceAndParallelRefuseMissingChildren) {
    EXPECT_THROW(SequenceAction(ActionList{}), engine::ArgumentException);
    EXPECT_THROW(SequenceAction(ActionList{Probe("a", 1.0f, log), nullptr}),
                 engine::ArgumentNullException);
    EXPECT_THROW(ParallelAction(ActionList{nullptr}), engine::ArgumentNullException);
}

TEST_F(CompositeActionTest, ParallelHoldsShorterChildrenAtTheirEnd) {
    auto parallel = std::make_shared<ParallelAction>(
        ActionList{Probe("short", 1.0f, log), Probe("long", 2.0f, log)});
    EXPECT_EQ(parallel->Duration(), 2.0f);
    manager.Run(target, parallel, kScaled);
    Frames({0.0f, 0.5f, 1.0f, 0.5f});
    // The times are 0, 0.5, 1.5 and 2 s. "short" is past its end from 1.5 s on but keeps getting
    // 1, and it is stopped only together with "long" when the parallel ends.
    EXPECT_EQ(log, (CallLog{"short:0", "long:0", "short:0.5", "long:0.25", "short:1", "long:0.75",
                            "short:1", "long:1", "short:stop", "long:stop"}));
}

TEST_F(CompositeActionTest, AZeroDurationChildOfAParallelGetsOneAtTheStart) {
    auto parallel =
        std::make_shared<ParallelAction>(ActionList{Probe("timed", 1.0f, log), ZeroLength("zero")});
    parallel->StartWithTarget(target);
    parallel->Update(0.0f);
    parallel->Update(0.5f);
    // A child of length 0 has no share to divide by, so it gets 1 in each update, even while the
    // parallel itself is at 0.
    EXPECT_EQ(log, (CallLog{"timed:0", "zero:1", "timed:0.5", "zero:1"}));
    // Every child of a parallel without duration gets the parallel's own progress.
    log.clear();
    auto instantOnly = std::make_shared<ParallelAction>(ActionList{ZeroLength("z")});
    instantOnly->StartWithTarget(target);
    instantOnly->Update(1.0f);
    EXPECT_EQ(log, (CallLog{"z:1"}));
}

TEST_F(CompositeActionTest, AChildThatStopsItsParallelEndsTheUpdate) {
    // The first child stops the parallel from inside the parallel's own Update. The loop over the
    // children has to notice this and return, or "after" would be updated without a target.
    auto parallel = std::make_shared<ParallelAction>(
        ActionList{std::make_shared<CallbackAction>([this] { manager.StopAllActions(target); }),
                   Probe("after", 1.0f, log)});
    engine::LogCapture capture;
    manager.Run(target, parallel, kScaled);
    Frames({0.1f});
    // "after" was started along with its parent, so it is stopped too, but it gets no progress.
    EXPECT_EQ(log, (CallLog{"after:stop"}));
    EXPECT_EQ(capture.Count(engine::LogType::Exception), 0);
    EXPECT_EQ(manager.ActionCount(target), 0);
}

TEST_F(CompositeActionTest, RepeatRestartsItsInnerActionForEachRepetition) {
    auto repeat = std::make_shared<RepeatAction>(Probe("a", 1.0f, log), 4);
    EXPECT_EQ(repeat->Duration(), 4.0f);
    manager.Run(target, repeat, kScaled);
    Frames({0.0f, 1.5f});
    // 1.5 s of 4 s is progress 0.375, or 1.5 repetitions: the first is finished and the second
    // stands at its half.
    EXPECT_EQ(log, (CallLog{"a:0", "a:1", "a:stop", "a:0.5"}));
    log.clear();
    Frames({1.5f, 1.0f});  // progress 0.75 passes two repetitions, then the end
    // 3 s lands exactly on the end of the third repetition. The second and third are finished, and
    // the fourth opens with "a:0" before the last frame ends it.
    EXPECT_EQ(log, (CallLog{"a:1", "a:stop", "a:1", "a:stop", "a:0", "a:1", "a:stop"}));
    // The count is of repetitions left behind. The fourth ends the whole action and is not added,
    // so it stops at 3.
    EXPECT_EQ(repeat->Count(), 3);
    EXPECT_EQ(manager.ActionCount(target), 0);
}

TEST_F(CompositeActionTest, RepeatedByActionsAccumulateAndToActionsReturn) {
    // A restarted child reads its start again: the probe's x is where the last run left it.
    class AddX : public IntervalAction {
      public:
        AddX() : IntervalAction(1.0f) {}
        void StartWithTarget(ActionTarget& t) override {
            IntervalAction::StartWithTarget(t);
            // Reading the start anew in each repetition is what makes the steps add up: 0 to 1, 1
            // to 2, 2 to 3. A start read just once would leave x at 1.
            start_ = t.GetPosition().x;
        }
        void Update(float t) override { RunningTarget().SetPosition({start_ + t, 0, 0}); }

      private:
        float start_ = 0.0f;
    };
    manager.Run(target, std::make_shared<RepeatAction>(std::make_shared<AddX>(), 3), kScaled);
    Frames({0.0f, 3.0f});
    EXPECT_EQ(target.position.x, 3.0f);
}

TEST_F(CompositeActionTest, RepeatRefusesACountBelowOne) {
    for (int times : {0, -3}) {
        try {
            RepeatAction(Probe("a", 1.0f, log), times);
            ADD_FAILURE() << times;
        } catch (const engine::ArgumentException& e) {
            // The message has to contain the refused count, for example "-3".
            EXPECT_NE(std::string(e.what()).find(std::to_string(times)), std::string::npos);
        }
    }
    EXPECT_THROW(RepeatAction(nullptr, 2), engine::ArgumentNullException);
}

TEST_F(CompositeActionTest, RepeatOfAnInstantActionLastsATinyTime) {
    // Run state 1 is needed here: a callback with state 0 would stay silent after its first run,
    // even when the repeat restarts it.
    auto repeat = std::make_shared<RepeatAction>(Callback("call", 1), 3);
    // An instant action counts as the smallest positive float per repetition, so the repeat still
    // has a length to divide by.
    EXPECT_EQ(repeat->Duration(), 3.0f * std::numeric_limits<float>::denorm_min());
    manager.Run(target, repeat, kScaled);
    Frames({0.1f, 0.1f});
    // Progress 0 in the first frame, 1 in the second: all three repetitions run.
    EXPECT_EQ(log, (CallLog{"call", "call", "call", "call"}));
    EXPECT_EQ(manager.ActionCount(target), 0);
}

TEST_F(CompositeActionTest, RepeatHandsOnlyBoundedRepetitionsForAnyProgress) {
    const float inf = std::numeric_limits<float>::infinity();
    // Turning such values into an int repetition number is undefined in C++ unless they are
    // bounded first. With three repetitions the index has to stay within 0 and 2, and no NaN may
    // reach the inner action.
    for (float t : {1e30f, inf, -1e30f, -inf, std::nanf("")}) {
        SCOPED_TRACE(t);
        CallLog local;
        auto repeat = std::make_shared<RepeatAction>(Probe("a", 1.0f, local), 3);
        repeat->StartWithTarget(target);
        repeat->Update(t);
        EXPECT_GE(repeat->Count(), 0);
        EXPECT_LE(repeat->Count(), 2);
        for (const std::string& line : local)
            EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    }
}

TEST_F(CompositeActionTest, RepeatForeverCarriesAFramesOvershootOnlyIntoThatFrame) {
    auto forever = std::make_shared<RepeatForeverAction>(Probe("a", 1.0f, log));
    manager.Run(target, forever, kScaled);
    Frames({0.0f, 0.375f, 0.375f, 0.375f});
    // The fourth frame brings the time to 1.125 s, so "a" is finished, restarted and given the
    // extra 0.125 s at once.
    EXPECT_EQ(log, (CallLog{"a:0", "a:0.375", "a:0.75", "a:1", "a:stop", "a:0", "a:0.125"}));
    log.clear();
    Frames({0.375f, 0.375f});
    // The restarted action treats its next frame as a first one and reports 0, so the 0.125 s is
    // dropped and the frame after that gives 0.375, not 0.5.
    EXPECT_EQ(log, (CallLog{"a:0", "a:0.375"}));
    EXPECT_FALSE(forever->IsDone());
    manager.StopAction(target, *forever);
    EXPECT_EQ(log.back(), "a:stop");
}

TEST_F(CompositeActionTest, RepeatForeverOfANonIntervalActionIsRefused) {
    EXPECT_THROW(RepeatForeverAction(Callback("call")), engine::ArgumentException);
    // An endless action is no interval action either, so one cannot be nested in another.
    EXPECT_THROW(RepeatForeverAction(std::make_shared<RepeatForeverAction>(Probe("a", 1.0f, log))),
                 engine::ArgumentException);
    EXPECT_THROW(RepeatForeverAction(nullptr), engine::ArgumentNullException);
}

TEST_F(CompositeActionTest, DelayWaitsAndChangesNothing) {
    target.position = {4, 5, 6};
    manager.Run(target,
                std::make_shared<SequenceAction>(
                    ActionList{std::make_shared<DelayAction>(0.5f), Callback("after")}),
                kScaled);
    Frames({0.0f, 0.25f});
    EXPECT_TRUE(log.empty());
    // The elapsed time now equals the delay exactly, and the callback runs in that same frame.
    Frames({0.25f});
    EXPECT_EQ(log, (CallLog{"after"}));
    EXPECT_EQ(target.position, engine::Vector3(4, 5, 6));
}

TEST_F(CompositeActionTest, CallbackRunStatesDecideHowOftenItRuns) {
    auto once = Callback("once", 0);
    auto always = Callback("always", 1);
    auto never = Callback("never", -1);
    EXPECT_FALSE(once->RunsEveryUpdate());
    EXPECT_TRUE(always->RunsEveryUpdate());
    manager.Run(target, once, kScaled);
    manager.Run(target, always, kScaled);
    manager.Run(target, never, kScaled);
    Frames({0.1f, 0.1f, 0.1f});
    EXPECT_EQ(log, (CallLog{"once", "always", "always", "always"}));
    // "once" is done after its call and "never" ends without one, so "always" alone is left until
    // it is stopped by hand.
    EXPECT_EQ(manager.ActionCount(target), 1);
    manager.StopAction(target, *always);
    Frames({0.1f});
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(CompositeActionTest, ACallbackInARepeatedSequenceRunsOnceUnlessItRunsEveryUpdate) {
    auto sequence = std::make_shared<SequenceAction>(
        ActionList{Probe("a", 1.0f, log), Callback("once"), Callback("each", 1)});
    manager.Run(target, std::make_shared<RepeatAction>(sequence, 2), kScaled);
    // The repeat lasts 2 s. The jump to 1.5 s completes the first round and the last frame the
    // second, so both callbacks are passed twice.
    Frames({0.0f, 1.5f, 0.5f});
    std::vector<std::string> calls;
    for (const std::string& line : log) {
        if (line == "once" || line == "each") calls.push_back(line);
    }
    // The second round reuses the same callback objects, and "once" remembers that it has already
    // run.
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "each", "each"}));
}

TEST_F(CompositeActionTest, CallbackVariantsPassTheirArguments) {
    std::vector<std::string> seen;
    manager.Run(target, std::make_shared<TargetCallbackAction>([&](ActionTarget& t) {
                    // Comparing addresses shows that the callback gets the running target itself
                    // and not a copy.
                    seen.push_back(&t == &target ? "target" : "other");
                }),
                kScaled);
    manager.Run(
        target,
        std::make_shared<PairCallbackAction<std::string, int>>(
            [&](std::string a, int b) { seen.push_back(a + std::to_string(b)); }, "pair", 2),
        kScaled);
    manager.Run(target,
                std::make_shared<ArgCallbackAction<int>>(
                    [&](int v) { seen.push_back("arg" + std::to_string(v)); }, 7),
                kScaled);
    // An empty function is accepted: the action does nothing and ends like the others.
    manager.Run(target, std::make_shared<CallbackAction>(nullptr), kScaled);
    manager.Run(target, std::make_shared<TargetCallbackAction>(nullptr), kScaled);
    Frames({0.1f});
    EXPECT_EQ(seen, (std::vector<std::string>{"target", "pair2", "arg7"}));
    EXPECT_EQ(manager.ActionCount(target), 0);
}

TEST_F(CompositeActionTest, ACallbackThatThrowsEndsItsTopLevelActionAndIsLogged) {
    auto sequence = std::make_shared<SequenceAction>(ActionList{
        std::make_shared<CallbackAction>([] { throw std::runtime_error("callback failed"); }),
        Probe("a", 1.0f, log)});
    engine::LogCapture capture;
    manager.Run(target, sequence, kScaled);
    // The second pass shows that the failed sequence is gone and not tried again, so the exception
    // is logged once.
    Frames({0.1f, 0.1f});
    EXPECT_EQ(capture.Count(engine::LogType::Exception, "callback failed"), 1);
    EXPECT_EQ(manager.ActionCount(target), 0);
    EXPECT_TRUE(log.empty());  // the child after the callback was never started
}

TEST_F(CompositeActionTest, ATargetFreedInsideASequenceEndsItWithoutTouchingTheTarget) {
    auto doomed = std::make_unique<FakeTarget>();
    bool reached = false;
    auto sequence = std::make_shared<SequenceAction>(
        ActionList{std::make_shared<CallbackAction>([&] { doomed.reset(); }),
                   std::make_shared<TargetCallbackAction>([&](ActionTarget&) { reached = true; })});
    manager.Run(*doomed, sequence, kScaled);
    Frames({0.1f, 0.1f});
    EXPECT_FALSE(reached);
    EXPECT_EQ(sequence->Target(), nullptr);
    EXPECT_EQ(manager.TargetCount(), 0);
}

}  // namespace
}  // namespace orvo
