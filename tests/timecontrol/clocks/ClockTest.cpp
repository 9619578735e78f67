/*
 * Pins down how a clock's time scale comes from its parent's scale, its own local scale, the blend
 * mode and the pause flag, and how lerps, the engine's time scale and a lost parent act on it.
 * Most tests set values, step simulated frames of 0.02 s through the fixture and only then read
 * the scale, because a change in a parent can need a further frame to reach its child. A parent is
 * named by key first and becomes a linked clock when the child starts. The frame delta test builds
 * a runtime of its own, since it needs longer frames than the fixture gives.
 */
#include "timecontrol/clocks/Clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/util/Exceptions.h"
#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/clocks/LocalClock.h"

namespace timecontrol {
namespace {

using ClockTest = TimeControlTest;

// One row of the blend table. The value expected is the resulting time scale, and the test derives
// both delta times from it too.
struct BlendCase {
    float parentScale;
    float localScale;
    ClockBlend blend;
    bool paused;
    float expected;
};

TEST_F(ClockTest, ScaleCombinesWithTheParentByBlendAndPauseWins) {
    // With a parent at 2 and a local scale of 0.5, multiplying gives 1.0 and adding gives 2.5. A
    // pause gives 0 in either mode, so it has to be applied after the blend.
    const BlendCase cases[] = {
        {2.0f, 0.5f, ClockBlend::Multiplicative, false, 1.0f},
        {2.0f, 0.5f, ClockBlend::Additive, false, 2.5f},
        {2.0f, 0.5f, ClockBlend::Multiplicative, true, 0.0f},
        {2.0f, 0.5f, ClockBlend::Additive, true, 0.0f},
        {2.0f, 0.0f, ClockBlend::Additive, false, 2.0f},  // additive 0 follows the parent
        {-1.0f, 0.5f, ClockBlend::Multiplicative, false, -0.5f},
    };
    GlobalClock& parent = clock(BaseClockKey);
    GlobalClock* child = keeper().AddClock("child");
    child->SetParentKey(std::string(BaseClockKey));
    // The parent key is looked up when the child starts, so GetParent has nothing to return until
    // a frame has run.
    StepFrames(1);
    ASSERT_EQ(child->GetParent(), &parent);
    for (const BlendCase& c : cases) {
        parent.SetLocalTimeScale(c.parentScale);
        child->SetLocalTimeScale(c.localScale);
        child->SetBlendMode(c.blend);
        child->SetPaused(c.paused);
        StepFrames(2);  // the child may read its parent's scale of the previous frame
        EXPECT_FLOAT_EQ(child->GetTimeScale(), c.expected)
            << "parent " << c.parentScale << " local " << c.localScale << " blend "
            << static_cast<int>(c.blend) << " paused " << c.paused;
        // The clock scales the real frame of 0.02 s: a scale of 2.5 gives a delta of 0.05 s, and
        // one of -0.5 gives -0.01 s, so delta times can be negative.
        EXPECT_FLOAT_EQ(child->GetDeltaTime(), 0.02f * c.expected);
        EXPECT_FLOAT_EQ(child->GetFixedDeltaTime(), engine::Time::fixedDeltaTime() * c.expected);
    }
}

TEST_F(ClockTest, ChainOfThreeClocksMultipliesDown) {
    GlobalClock* middle = keeper().AddClock("middle");
    middle->SetParentKey(std::string(WorldClockKey));
    middle->SetLocalTimeScale(0.5f);
    GlobalClock* leaf = keeper().AddClock("leaf");
    leaf->SetParentKey("middle");
    leaf->SetLocalTimeScale(0.5f);
    clock(WorldClockKey).SetLocalTimeScale(2.0f);
    // A change may move down one level per frame, hence three frames for three clocks. World's 2
    // becomes 2 * 0.5 = 1 in the middle clock and 1 * 0.5 = 0.5 in the leaf.
    StepFrames(3);
    EXPECT_FLOAT_EQ(middle->GetTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(leaf->GetTimeScale(), 0.5f);
    EXPECT_TRUE(clock(WorldClockKey).HasClock(*middle));
    EXPECT_TRUE(middle->HasClock(*leaf));
}

TEST_F(ClockTest, LerpMovesTheLocalScaleOverUnscaledTime) {
    GlobalClock& world = clock(WorldClockKey);
    // A duration of 0 puts the scale at 0 without a lerp, so the next one starts from a stopped
    // clock. If lerps ran on the clock's own scaled time, that one could never leave 0.
    world.LerpTimeScale(0.0f, 0.0f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(world.GetTimeScale(), 0.0f);

    world.LerpTimeScale(1.0f, 2.0f);
    EXPECT_TRUE(world.IsLerping());
    StepSeconds(1.0);
    // Half of the two seconds gives half of the way from 0 to 1. The tolerance is just over one
    // frame's progress, 0.02 / 2 = 0.01.
    EXPECT_NEAR(world.GetLocalTimeScale(), 0.5f, 0.011f);
    StepSeconds(1.0);
    StepFrames(2);  // summed 0.02 s frames fall a hair short of 2 s
    EXPECT_FLOAT_EQ(world.GetLocalTimeScale(), 1.0f);
    EXPECT_FALSE(world.IsLerping());
}

TEST_F(ClockTest, LerpRunsWhileTheEngineTimeScaleIsZero) {
    engine::Time::SetTimeScale(0.0f);
    GlobalClock& world = clock(WorldClockKey);
    const float timeBefore = world.GetTime();
    world.LerpTimeScale(0.0f, 1.0f);
    StepSeconds(0.5);
    // One frame moves this one-second lerp by 0.02, so the tolerance allows for being a single
    // frame off.
    EXPECT_NEAR(world.GetLocalTimeScale(), 0.5f, 0.021f);
    // Together with the first 0.5 s this makes 1.1 s, past the end of the lerp, so the scale must
    // sit exactly on its target.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(world.GetLocalTimeScale(), 0.0f);
    EXPECT_GT(world.GetTime(), timeBefore);  // the clock kept its own time
}

TEST_F(ClockTest, SteadyLerpTakesDurationPerUnitOfChange) {
    GlobalClock& world = clock(WorldClockKey);
    world.LerpTimeScale(0.25f, 2.0f, true);  // from 1: 0.75 units, 1.5 s
    // At 1.4 s the scale has fallen by 1.4 / 2 = 0.7 to about 0.3, still above the target. The
    // 0.14 s that follow bring the total to 1.54 s, just past the end at 1.5 s.
    StepSeconds(1.4);
    EXPECT_TRUE(world.IsLerping());
    EXPECT_GT(world.GetLocalTimeScale(), 0.25f);
    StepSeconds(0.14);
    EXPECT_FALSE(world.IsLerping());
    EXPECT_FLOAT_EQ(world.GetLocalTimeScale(), 0.25f);
}

TEST_F(ClockTest, SteadyLerpToTheCurrentValueKeepsARunningLerp) {
    GlobalClock& world = clock(WorldClockKey);
    world.LerpTimeScale(0.0f, 1.0f);
    // The scale is still 1 here, as no frame has run since the first lerp began. The distance to
    // the target is therefore 0, and a steady call with no distance to cover leaves the running
    // lerp alone.
    world.LerpTimeScale(1.0f, 5.0f, true);
    EXPECT_TRUE(world.IsLerping());
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(world.GetLocalTimeScale(), 0.0f);

    // Without steady, a lerp to the value held replaces the running one.
    world.LerpTimeScale(1.0f, 1.0f);
    // The scale is still 0, so this lerp runs from 0 to 0 and takes the place of the one towards
    // 1. Had that one survived, the scale would read about 0.5 after half a second.
    world.LerpTimeScale(0.0f, 1.0f);
    StepSeconds(0.5);
    EXPECT_NEAR(world.GetLocalTimeScale(), 0.0f, 1e-6f);
}

TEST_F(ClockTest, ZeroDurationSetsAtOnceAndCancelsARunningLerp) {
    GlobalClock& world = clock(WorldClockKey);
    world.LerpTimeScale(3.0f, 1.0f);
    StepFrames(5);
    world.LerpTimeScale(0.0f, 0.0f);
    EXPECT_FALSE(world.IsLerping());
    EXPECT_FLOAT_EQ(world.GetLocalTimeScale(), 0.0f);
    // The scale was on its way to 3 when it was set to 0. Further frames show that the old lerp
    // does not come back and move it again.
    StepFrames(5);
    EXPECT_FLOAT_EQ(world.GetTimeScale(), 0.0f);
}

TEST_F(ClockTest, NegativeDurationRaisesInBothModesAndChangesNothing) {
    GlobalClock& world = clock(WorldClockKey);
    for (bool steady : {false, true}) {
        // The duration is checked before any state changes. The second pass relies on this, as it
        // expects the same scale of 1 and no lerp after the first throw.
        EXPECT_THROW(world.LerpTimeScale(0.5f, -1.0f, steady), engine::ArgumentException);
        EXPECT_FLOAT_EQ(world.GetLocalTimeScale(), 1.0f);
        EXPECT_FALSE(world.IsLerping());
    }
}

TEST_F(ClockTest, LerpWhoseSpanRoundsToZeroAppliesTheTargetAtOnce) {
    GlobalClock& world = clock(WorldClockKey);
    // At a million seconds a float cannot tell t from t + 0.0001.
    world.SetUnscaledTime(1.0e6f);
    // Near a million, neighbouring floats lie 0.0625 apart, so adding 0.0001 gives the same number
    // back. Start and end of the lerp coincide, and a progress computed over that span would
    // divide by zero, so the target has to be applied directly.
    world.LerpTimeScale(0.25f, 1.0e-4f);
    EXPECT_FALSE(world.IsLerping());
    EXPECT_FLOAT_EQ(world.GetLocalTimeScale(), 0.25f);
    StepFrames(2);
    EXPECT_FLOAT_EQ(world.GetTimeScale(), 0.25f);
}

TEST(ClockFrameDeltaTest, ClocksAdvanceByAFixedStepInTheFirstFramesThenByTheCappedDelta) {
    // The content is registered before the first call to Instance, which builds the timekeeper
    // from its registered prefab.
    engine::HeadlessRuntime slow(0.5);  // real frames of 0.5 s, above the 1/3 s cap
    RegisterTimeControlContent();
    GlobalClock* world = Timekeeper::Instance()->GetClock(WorldClockKey);
    // The first three frames count as 0.02 s although they last 0.5 s. After that the real length
    // is used, cut from 0.5 s to 1/3 s.
    const float expected[] = {0.02f, 0.02f, 0.02f, 1.0f / 3.0f, 1.0f / 3.0f};
    float previous = world->GetUnscaledTime();
    for (float step : expected) {
        slow.StepFrames(1);
        EXPECT_FLOAT_EQ(world->GetUnscaledTime() - previous, step);
        previous = world->GetUnscaledTime();
    }
}

TEST_F(ClockTest, EngineTimeScaleDoesNotReachClocks) {
    GlobalClock& world = clock(WorldClockKey);
    const float before = world.GetTime();
    engine::Time::SetTimeScale(0.25f);
    StepFrames(10);
    // Ten frames of 0.02 s make 0.2 s. Had the engine's scale of 0.25 been applied, the clock
    // would have moved by only 0.05 s.
    EXPECT_NEAR(world.GetTime() - before, 0.2f, 1e-5f);
}

TEST_F(ClockTest, UnknownParentKeyRaisesAtStartAndAtEveryReEnable) {
    // An exception thrown while a component starts ends up in the engine's log instead of reaching
    // the caller, so the test counts log entries. The capture has to exist before the frame in
    // which the clock starts.
    engine::LogCapture log;
    GlobalClock* orphan = keeper().AddClock("orphan");
    orphan->SetParentKey("nowhere");
    StepFrames(1);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "nowhere"), 1);
    orphan->SetEnabled(false);
    // Enabling looks the key up again right away, without a frame step. The count is cumulative,
    // so 2 means one further exception.
    orphan->SetEnabled(true);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "nowhere"), 2);
    EXPECT_EQ(orphan->GetParent(), nullptr);
}

TEST_F(ClockTest, DestroyingTheParentLeavesChildrenParentless) {
    GlobalClock* parent = keeper().AddClock("parent");
    parent->SetLocalTimeScale(4.0f);
    GlobalClock* child = keeper().AddClock("child");
    child->SetParentKey("parent");
    child->SetLocalTimeScale(0.5f);
    StepFrames(3);
    EXPECT_FLOAT_EQ(child->GetTimeScale(), 2.0f);
    engine::Object::Destroy(parent);
    // With the parent gone the child falls back to its local scale alone: 4 * 0.5 = 2 before, 0.5
    // after.
    StepFrames(2);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(child->GetTimeScale(), 0.5f);
}

TEST_F(ClockTest, ADestroyedChildLeavesItsParentsSet) {
    GlobalClock& world = clock(WorldClockKey);
    engine::GameObject* object = engine::GameObject::Create("follower");
    // This clock lives on an object of its own and was never added to the timekeeper, yet it finds
    // its parent by key and joins its set.
    auto* follower = object->AddComponent<GlobalClock>();
    follower->SetParentKey(std::string(WorldClockKey));
    StepFrames(1);
    EXPECT_TRUE(world.HasClock(*follower));
    // Read while the follower is still in the set, so that the count after its destruction can be
    // compared with it.
    const int before = world.clockCount();
    engine::Object::Destroy(object);
    StepFrames(1);
    EXPECT_EQ(world.clockCount(), before - 1);
}

TEST_F(ClockTest, AClockCannotBeItsOwnParent) {
    GlobalClock* self = keeper().AddClock("self");
    self->SetParentKey(std::string(WorldClockKey));
    StepFrames(1);
    ASSERT_NE(self->GetParent(), nullptr);
    // The throw comes after the old link has been cut but before the key changes. The clock ends
    // up in no parent's set while its key still names the world clock.
    EXPECT_THROW(self->SetParent(self), TimeControlException);
    EXPECT_FALSE(clock(WorldClockKey).HasClock(*self));  // left the old parent first
    EXPECT_EQ(self->GetParentKey(), WorldClockKey);
}

TEST_F(ClockTest, LocalClockNeedsATimelineOnItsObject) {
    engine::LogCapture log;
    engine::GameObject* object = engine::GameObject::Create("lonely");
    auto* local = object->AddComponent<LocalClock>();
    // The component is added even though its setup failed. The exception is logged during
    // AddComponent, so no frame is needed before the check.
    EXPECT_EQ(log.Count(engine::LogType::Exception, "needs a Timeline"), 1);
    EXPECT_EQ(local->GetTimeline(), nullptr);
}

}  // namespace
}  // namespace timecontrol
