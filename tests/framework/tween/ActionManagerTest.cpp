/*
 * Steps an ActionManager frame by frame and checks which actions it steps, stops or drops, and in
 * what order. Run files an action under its target's entry; Update walks the entries and, within
 * each, the actions. Probes log their progress and their stop, while a Call logs its name and runs
 * a lambda, which lets a test change the manager in the middle of a pass. Logs are compared whole,
 * so an extra, missing or misplaced step fails the test.
 */
#include "framework/tween/ActionManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/tween/MoveToAction.h"
#include "tests/framework/tween/ActionFakes.h"

namespace orvo {
namespace {

using testing::Call;
using testing::CallLog;
using testing::FakeTarget;
using testing::Probe;

constexpr ActionTimeMode kScaled = ActionTimeMode::Scaled;

// An action that throws from its step.
class ThrowingAction : public InstantAction {
  public:
    void Update(float /*t*/) override { throw engine::InvalidOperationException("boom"); }
};

class ActionManagerTest : public ::testing::Test {
  protected:
    // Passes the same dt as scaled and unscaled time. With the default 0.5, a one-second action
    // sees progress 0 on its first tick, then 0.5, then 1.
    void Frame(float dt = 0.5f) { manager.Update(dt, dt); }

    ActionManager manager;
    CallLog log;
    FakeTarget a;
    FakeTarget b;
};

// b gets its entry first, so both of its actions are stepped before a's, although b2 was started
// after a1.
TEST_F(ActionManagerTest, StepsTargetsInFirstActionOrderAndActionsInStartOrder) {
    manager.Run(b, Probe("b1", 1.0f, log), kScaled);
    manager.Run(a, Probe("a1", 1.0f, log), kScaled);
    manager.Run(b, Probe("b2", 1.0f, log), kScaled);
    manager.Run(a, Probe("a2", 1.0f, log), kScaled);
    Frame();
    EXPECT_EQ(log, (CallLog{"b1:0", "b2:0", "a1:0", "a2:0"}));
    EXPECT_EQ(manager.TargetCount(), 2);
    EXPECT_EQ(manager.ActionCount(a), 2);
}

// a1 lasts 0.5 seconds: the first frame ticks it at 0 and the second ends it, which removes a's
// entry. By the third frame b1 has run 1.0 of its 5 seconds, hence 0.2.
TEST_F(ActionManagerTest, TheLastActionEndingDropsTheEntryAndALaterRunAppendsANewOne) {
    manager.Run(a, Probe("a1", 0.5f, log), kScaled);
    manager.Run(b, Probe("b1", 5.0f, log), kScaled);
    Frame();
    Frame();
    EXPECT_EQ(manager.TargetCount(), 1);
    manager.Run(a, Probe("a2", 1.0f, log), kScaled);
    log.clear();
    Frame();
    // a's new entry comes after b's.
    EXPECT_EQ(log, (CallLog{"b1:0.2", "a2:0"}));
}

TEST_F(ActionManagerTest, StopByTagStopsOnlyTheEarliestWithTheTag) {
    auto first = Probe("first", 1.0f, log);
    auto second = Probe("second", 1.0f, log);
    auto other = Probe("other", 1.0f, log);
    first->Tag = 5;
    second->Tag = 5;
    other->Tag = 6;
    // The action with the other tag is started first, so the search has to compare tags and cannot
    // simply take the first action.
    manager.Run(a, other, kScaled);
    manager.Run(a, first, kScaled);
    manager.Run(a, second, kScaled);
    manager.StopActionByTag(a, 5);
    EXPECT_EQ(log, CallLog{"first:stop"});
    // Stopping clears the action's target, while the second action with the same tag keeps its
    // own.
    EXPECT_EQ(first->Target(), nullptr);
    EXPECT_EQ(second->Target(), &a);
    EXPECT_EQ(manager.ActionCount(a), 2);
}

// Covers each way to miss: an action that was never run, an action running on another target, an
// unknown tag, and a target without an entry.
TEST_F(ActionManagerTest, StoppingWhatDoesNotRunDoesNothing) {
    auto running = Probe("running", 1.0f, log);
    auto idle = Probe("idle", 1.0f, log);
    manager.Run(a, running, kScaled);
    manager.StopAction(a, *idle);
    manager.StopAction(b, *running);
    manager.StopActionByTag(a, 42);
    manager.StopActionByTag(b, 42);
    manager.StopAllActions(b);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.ActionCount(a), 1);
}

TEST_F(ActionManagerTest, StopAllActionsStopsEveryActionOfTheTargetOnly) {
    manager.Run(a, Probe("a1", 1.0f, log), kScaled);
    manager.Run(a, Probe("a2", 1.0f, log), kScaled);
    manager.Run(b, Probe("b1", 1.0f, log), kScaled);
    manager.StopAllActions(a);
    EXPECT_EQ(log, (CallLog{"a1:stop", "a2:stop"}));
    EXPECT_EQ(manager.TargetCount(), 1);
    EXPECT_EQ(manager.ActionCount(b), 1);
}

TEST_F(ActionManagerTest, RunRejectsANullAction) {
    EXPECT_THROW(manager.Run(a, nullptr, kScaled), engine::ArgumentNullException);
    // The rejected call must not leave an empty entry behind.
    EXPECT_EQ(manager.TargetCount(), 0);
}

struct TimeModeCase {
    const char* name;
    ActionTimeMode mode;
    bool unscaledByDefault;
    float expectedProgress;  // after one frame of dt 0 (time scale 0) and unscaled dt 0.25
};

TEST_F(ActionManagerTest, OnlyUnscaledActionsMoveAtTimeScaleZero) {
    const std::vector<TimeModeCase> cases = {
        {"default", ActionTimeMode::Default, false, 0.0f},
        {"scaled", ActionTimeMode::Scaled, false, 0.0f},
        {"unscaled", ActionTimeMode::Unscaled, false, 0.25f},
        {"default, unscaled by default", ActionTimeMode::Default, true, 0.25f},
        {"scaled, unscaled by default", ActionTimeMode::Scaled, true, 0.0f},
        {"unknown value steps on scaled time", static_cast<ActionTimeMode>(7), false, 0.0f},
    };
    for (const TimeModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActionManager local;
        // This flag decides only for the Default mode; an explicit Scaled or Unscaled wins over
        // it, as the rows show.
        local.useUnscaledTimeByDefault = c.unscaledByDefault;
        FakeTarget target;
        auto action = Probe("p", 1.0f, log);
        local.Run(target, action, c.mode);
        local.Update(0.5f, 0.5f);  // first tick: progress 0
        // The first argument is scaled time, the second unscaled. An unscaled one-second action
        // reaches 0.25 here, while a scaled one stays at 0.
        local.Update(0.0f, 0.25f);
        EXPECT_EQ(action->Elapsed(), c.expectedProgress);
        EXPECT_EQ(target.position.x, c.expectedProgress);
    }
}

// The pass visits a, then b. When b's action starts three more, a has already been visited, so its
// new action waits for the next frame. The one on b joins the list being walked and the one on c
// gets an entry at the end, so both are still reached in this pass.
TEST_F(ActionManagerTest, ActionsStartedDuringAPassFollowTheEntryOrder) {
    FakeTarget c;
    manager.Run(a, Probe("a1", 1.0f, log), kScaled);
    manager.Run(b,
                Call("b-call", log,
                     [&] {
                         manager.Run(a, Probe("on a (passed)", 1.0f, log), kScaled);
                         manager.Run(b, Probe("on b (current)", 1.0f, log), kScaled);
                         manager.Run(c, Probe("on c (new)", 1.0f, log), kScaled);
                     }),
                kScaled);
    Frame();
    EXPECT_EQ(log, (CallLog{"a1:0", "b-call", "on b (current):0", "on c (new):0"}));
    log.clear();
    Frame();
    // The late action on a has its first tick only now and logs 0, one frame behind the two
    // started at the same moment.
    EXPECT_EQ(log, (CallLog{"a1:0.5", "on a (passed):0", "on b (current):0.5", "on c (new):0.5"}));
}

// b has no entry when the pass begins; the one created by the outer action is reached, run and
// removed before the pass ends.
TEST_F(ActionManagerTest, AnInstantActionStartedDuringAPassRunsInThatPass) {
    manager.Run(a, Call("outer", log, [&] { manager.Run(b, Call("inner", log), kScaled); }),
                kScaled);
    Frame();
    EXPECT_EQ(log, (CallLog{"outer", "inner"}));
    EXPECT_EQ(manager.TargetCount(), 0);
}

TEST_F(ActionManagerTest, StopAllActionsOfTheOwnTargetSkipsTheRestOfItsActions) {
    manager.Run(a, Probe("a1", 1.0f, log), kScaled);
    manager.Run(a, Call("stop all", log, [&] { manager.StopAllActions(a); }), kScaled);
    manager.Run(a, Probe("a3", 1.0f, log), kScaled);
    manager.Run(b, Probe("b1", 1.0f, log), kScaled);
    Frame();
    // a1 was stepped before the stop and so logs both lines; a3 is stopped without ever having
    // been stepped. The call itself logs no stop, since CallAction does not override Stop.
    EXPECT_EQ(log, (CallLog{"a1:0", "stop all", "a1:stop", "a3:stop", "b1:0"}));
    EXPECT_EQ(manager.ActionCount(a), 0);
    EXPECT_EQ(manager.TargetCount(), 1);
}

TEST_F(ActionManagerTest, TargetsComingAndGoingDuringAPassLeaveTheRestOfThePassInOrder) {
    // Entries before the one being stepped are dropped and new ones appended (the list grows
    // past its first capacity): the stepped target's later actions and the targets after it
    // must each still be stepped once, in order.
    FakeTarget c;
    FakeTarget d;
    // Sized once and never grown, because growing would move the targets while their actions still
    // refer to them by address.
    std::vector<FakeTarget> added(8);
    manager.Run(a, Probe("a1", 1.0f, log), kScaled);
    manager.Run(b, Probe("b1", 1.0f, log), kScaled);
    manager.Run(c,
                Call("shuffle", log,
                     [&] {
                         // One earlier entry is dropped before the list grows and the other after
                         // it, so the walk has to cope with both orders.
                         manager.StopAllActions(a);
                         for (FakeTarget& target : added)
                             manager.Run(target, Probe("new", 1.0f, log), kScaled);
                         manager.StopAllActions(b);
                     }),
                kScaled);
    manager.Run(c, Probe("c2", 1.0f, log), kScaled);
    manager.Run(d, Probe("d1", 1.0f, log), kScaled);
    Frame();
    CallLog expected{"a1:0", "b1:0", "shuffle", "a1:stop", "b1:stop", "c2:0", "d1:0"};
    expected.insert(expected.end(), added.size(), "new:0");
    EXPECT_EQ(log, expected);
    // c and d remain beside the eight added targets, which makes 10.
    EXPECT_EQ(manager.TargetCount(), 2 + static_cast<int>(added.size()));
    EXPECT_EQ(manager.ActionCount(c), 1);
}

TEST_F(ActionManagerTest, AnActionStoppedDuringAPassIsRemovedOnce) {
    // Only the manager holds these actions: removing one during its own step must not free it
    // while it still runs (the sanitizer build shows a use after free otherwise).
    ActionBase* self = nullptr;
    // The lambda has to exist before the action whose address it needs, so it captures the pointer
    // by reference; the next line fills it in, well before the first frame.
    auto stopSelf = Call("stop self", log, [&] { manager.StopAction(a, *self); });
    self = stopSelf.get();
    auto later = Probe("later", 1.0f, log);
    // The move gives up the test's own reference, so no shared_ptr here keeps the action alive
    // during its step. later is passed as a copy, because the other lambda still dereferences it.
    manager.Run(a, std::move(stopSelf), kScaled);
    manager.Run(a, Call("stop later", log, [&] { manager.StopAction(a, *later); }), kScaled);
    manager.Run(a, later, kScaled);
    manager.Run(a, Probe("last", 1.0f, log), kScaled);
    Frame();
    EXPECT_EQ(log, (CallLog{"stop self", "stop later", "later:stop", "last:0"}));
    EXPECT_EQ(manager.ActionCount(a), 1);
}

// An exception ends only the action that threw. The remaining actions of the same target sit out
// this frame but stay registered, which is why a still counts two, and other targets are stepped
// as usual.
TEST_F(ActionManagerTest, AThrowingActionIsRemovedAndLoggedAndDefersTheRestOfItsTarget) {
    engine::LogCapture capture;
    manager.Run(a, Probe("before", 1.0f, log), kScaled);
    manager.Run(a, std::make_shared<ThrowingAction>(), kScaled);
    manager.Run(a, Probe("after", 1.0f, log), kScaled);
    manager.Run(b, Probe("other", 1.0f, log), kScaled);
    Frame();
    EXPECT_EQ(log, (CallLog{"before:0", "other:0"}));
    EXPECT_EQ(capture.Count(engine::LogType::Exception, "boom"), 1);
    EXPECT_EQ(manager.ActionCount(a), 2);
    log.clear();
    Frame();
    // "after" gets its first tick only now.
    EXPECT_EQ(log, (CallLog{"before:0.5", "after:0", "other:0.5"}));
}

// The inner Update throws out of the action's step, so the outer pass logs it as it does for any
// throwing action.
TEST_F(ActionManagerTest, ANestedUpdateIsRefusedAndLogged) {
    engine::LogCapture capture;
    manager.Run(a, Call("nested", log, [&] { Frame(); }), kScaled);
    Frame();
    EXPECT_EQ(capture.Count(engine::LogType::Exception, "called again"), 1);
    EXPECT_EQ(manager.TargetCount(), 0);
    // A further pass must work normally: the refusal may not leave the manager believing it is
    // still updating.
    manager.Run(a, Call("next", log), kScaled);
    Frame();
    EXPECT_EQ(log, (CallLog{"nested", "next"}));
}

// The target dies inside the step of its own action, while a second action is still waiting in the
// same entry.
TEST_F(ActionManagerTest, ATargetDestroyedByItsOwnActionIsNeverTouchedAgain) {
    auto doomed = std::make_unique<FakeTarget>();
    manager.Run(*doomed, Call("destroy", log, [&] { doomed.reset(); }), kScaled);
    manager.Run(*doomed, Probe("after", 1.0f, log), kScaled);
    manager.Run(b, Probe("other", 1.0f, log), kScaled);
    Frame();
    // "after" is stopped without a step; Stop must not (and does not) touch the target.
    EXPECT_EQ(log, (CallLog{"destroy", "after:stop", "other:0"}));
    EXPECT_EQ(manager.TargetCount(), 1);
}

// Between two passes a target is destroyed and another is built at the same address, so the
// manager has to tell them apart by more than the pointer.
TEST_F(ActionManagerTest, ActionsOfADestroyedTargetAreDroppedNotStepped) {
    std::optional<FakeTarget> slot;
    slot.emplace();
    auto old = Probe("old", 1.0f, log);
    manager.Run(*slot, old, kScaled);
    Frame();
    slot.reset();
    // The action loses its target as soon as the target is destroyed, without waiting for a pass.
    EXPECT_EQ(old->Target(), nullptr);
    // A new target in the same storage has the same address but is not the old one.
    slot.emplace();
    manager.Run(*slot, Probe("new", 1.0f, log), kScaled);
    EXPECT_EQ(manager.ActionCount(*slot), 1);
    // Neither action sets a tag, so both carry the same default. A lookup by address alone would
    // find the old action first; the log shows that the new one is stopped.
    manager.StopActionByTag(*slot, old->Tag);
    EXPECT_EQ(log, (CallLog{"old:0", "new:stop"}));
    manager.Run(*slot, Probe("new2", 1.0f, log), kScaled);
    log.clear();
    Frame();
    // The dead target's entry is cleared by the next pass, which stops its action instead of
    // stepping it. That entry is the older one, so its line comes first.
    EXPECT_EQ(log, (CallLog{"old:stop", "new2:0"}));
    EXPECT_EQ(manager.TargetCount(), 1);
}

// A move-to whose Update is its own: the manager must not step it as a plain move.
class LoggedMove : public MoveToAction {
  public:
    LoggedMove(CallLog& log, engine::Vector3 destination)
        : MoveToAction(kSpaceWorld, AxisMask::All, destination, 1.0f), log_(log) {}
    void Update(float t) override {
        log_.push_back("logged:" + testing::FormatProgress(t));
        // The base class does the actual moving; without this call the position checks on b would
        // fail.
        MoveToAction::Update(t);
    }

  private:
    CallLog& log_;
};

TEST_F(ActionManagerTest, MovesAreSteppedOnTheirLiveTargetOnly) {
    engine::LogCapture capture;
    auto plain =
        std::make_shared<MoveToAction>(kSpaceWorld, AxisMask::All, engine::Vector3{2, 4, 6}, 1.0f);
    auto stoppedByHand = std::make_shared<MoveByAction>(kSpaceWorld, 1.0f, 1.0f, 1.0f, 1.0f);
    manager.Run(a, plain, kScaled);
    manager.Run(b, stoppedByHand, kScaled);
    manager.Run(b, std::make_shared<LoggedMove>(log, engine::Vector3{8, 8, 8}), kScaled);
    Frame();
    Frame();
    // Two frames bring the moves to progress 0.5, so a is halfway from 0 to (2, 4, 6). On b the
    // logged move is stepped last and its write stands: half of 8 is 4.
    EXPECT_EQ(a.position, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(b.position, (engine::Vector3{4, 4, 4}));
    // Stopped outside the manager, the move no longer runs: its next step fails, is logged and
    // ends it without touching the target.
    stoppedByHand->Stop();
    // Zeroing the position makes any write in the next frame visible. The failing step also defers
    // the logged move behind it, so b has to stay at 0.
    b.position = {0, 0, 0};
    Frame();
    EXPECT_EQ(capture.Count(engine::LogType::Exception, "not running"), 1);
    EXPECT_EQ(manager.ActionCount(b), 1);
    EXPECT_EQ(b.position, (engine::Vector3{0, 0, 0}));
    // The logged move takes its deferred last step here and ends at 8. It logs three steps over
    // four frames, because the third frame skipped it.
    Frame();
    EXPECT_EQ(a.position, (engine::Vector3{2, 4, 6}));
    EXPECT_EQ(b.position, (engine::Vector3{8, 8, 8}));
    EXPECT_EQ(log, (CallLog{"logged:0", "logged:0.5", "logged:1"}));
}

}  // namespace
}  // namespace orvo
