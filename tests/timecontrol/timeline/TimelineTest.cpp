/*
 * Checks how a timeline turns the scale of its clock into delta times, waits, messages and
 * recorded snapshots. Each test builds objects through the shared fixture, steps the engine by
 * frames or seconds, and reads the timeline afterwards. A new clock scale reaches the timeline
 * only as frames run, so the number of steps before an assertion is part of what is tested. Area
 * clocks and children show how a scale is combined and passed down. The last test hooks a probe
 * into a timeline and a child to log the calls that a component timeline receives.
 */
#include "timecontrol/timeline/Timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"
#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/clocks/LocalClock.h"
#include "timecontrol/recording/TransformTimeline.h"
#include "timecontrol/timeline/TimelineChild.h"

namespace timecontrol {
namespace {

using TimelineTest = TimeControlTest;

// An area that imposes a fixed scale on the timelines in its list.
class FixedArea : public AreaClockInterface {
  public:
    FixedArea(float scale, ClockBlend blend) : scale_(scale), blend_(blend) {}

    // The list holds a bare pointer, so the area must be released, or the timeline disabled,
    // before the area goes out of scope.
    void Capture(Timeline& timeline) { timeline.GetAreaClocks().push_back(this); }
    // Takes out each entry for this area, so one call undoes repeated captures. The counter goes
    // up even when the area was not in the list: it counts calls, not removals.
    void Release(Timeline& timeline) override {
        auto& list = timeline.GetAreaClocks();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        ++releases;
    }
    float TimeScaleFor(Timeline&) override { return scale_; }
    ClockBlend GetInnerBlend() const override { return blend_; }

    int releases = 0;

  private:
    float scale_;
    ClockBlend blend_;
};

// The expected steps for a frame of 0.02 s: scale 0.5 gives 0.02 x 0.5 = 0.01, and a negative
// scale gives negative steps.
struct ScaleCase {
    float scale;
    float delta;
    float fixedDelta;
};

TEST_F(TimelineTest, DeltaFixedDeltaAndTimeFollowTheClockScale) {
    const ScaleCase cases[] = {
        {1.0f, 0.02f, 0.02f},
        {0.5f, 0.01f, 0.01f},
        {0.0f, 0.0f, 0.0f},
        {-1.0f, -0.02f, -0.02f},
    };
    for (const ScaleCase& c : cases) {
        // Each row gets a new timeline whose times start at zero, while the clock is shared and
        // keeps the scale of the previous row until it is set again.
        Timeline* timeline = MakeTimeline();
        clock(WorldClockKey).LerpTimeScale(c.scale, 0.0f);
        StepFrames(2);  // the clock and the timeline settle in either update order
        // Time is measured from here because the settling frames may still have run at the old
        // scale. At 0.5 the next ten frames add 10 x 0.01 = 0.1.
        const float before = timeline->GetTime();
        StepFrames(10);
        EXPECT_FLOAT_EQ(timeline->GetTimeScale(), c.scale);
        EXPECT_FLOAT_EQ(timeline->GetDeltaTime(), c.delta) << c.scale;
        EXPECT_FLOAT_EQ(timeline->GetFixedDeltaTime(), c.fixedDelta) << c.scale;
        EXPECT_NEAR(timeline->GetTime() - before, 10 * c.delta, 1e-5f) << c.scale;
        // Unscaled time includes the settling frames, 2 + 10 = 12, and must come out the same at
        // scale 0 and -1.
        EXPECT_NEAR(timeline->GetUnscaledTime(), 12 * 0.02f, 1e-5f);
        engine::Object::Destroy(&timeline->gameObject());
    }
}

// A change of scale and the messages it must produce, in sending order. One change can cross two
// states: 0.5 to 2.0 ends slow motion and then starts acceleration.
struct MessageCase {
    float from;
    float to;
    std::vector<std::string> messages;
};

// A negative scale counts as rewinding whatever its size, so 1.0 to -0.5 sends no slow motion
// message. From 0.5 to -1.0 the rewind is announced before slow motion ends.
TEST_F(TimelineTest, ScaleChangesSendTheirTimeStateMessagesAtTheNextFrame) {
    const MessageCase cases[] = {
        {1.0f, 0.0f, {Timeline::TimeStopsMessage}},
        {0.0f, 1.0f, {Timeline::TimeStartsMessage}},
        {1.0f, -0.5f, {Timeline::RewindStartsMessage}},
        {-1.0f, 1.0f, {Timeline::RewindEndsMessage}},
        {1.0f, 0.5f, {Timeline::SlowMotionStartsMessage}},
        {0.5f, 2.0f, {Timeline::SlowMotionEndsMessage, Timeline::AccelerationStartsMessage}},
        {0.5f, -1.0f, {Timeline::RewindStartsMessage, Timeline::SlowMotionEndsMessage}},
        {2.0f, 1.0f, {Timeline::AccelerationEndsMessage}},
        {0.0f, 0.5f, {Timeline::TimeStartsMessage, Timeline::SlowMotionStartsMessage}},
    };
    for (const MessageCase& c : cases) {
        Timeline* timeline = MakeTimeline();
        auto* log = timeline->gameObject().AddComponent<MessageLog>();
        clock(WorldClockKey).LerpTimeScale(c.from, 0.0f);
        StepFrames(3);
        // Reaching the starting scale can send messages of its own. The three frames let them
        // arrive so that they can be dropped here.
        log->messages.clear();
        clock(WorldClockKey).LerpTimeScale(c.to, 0.0f);
        StepFrames(3);
        std::vector<std::string>& got = log->messages;
        // These timelines have only a few frames of history, so a rewind can use it up and the
        // recorder reports that. The report is not about the scale change and would upset the
        // exact comparison.
        got.erase(std::remove(got.begin(), got.end(), RecorderInterface::RewindExhaustedMessage),
                  got.end());
        EXPECT_EQ(got, c.messages) << c.from << " -> " << c.to;
        engine::Object::Destroy(&timeline->gameObject());
    }
}

TEST_F(TimelineTest, MessagesForAChangeGoOutAtTheStartOfTheFollowingStep) {
    Timeline* timeline = MakeTimeline();
    auto* log = timeline->gameObject().AddComponent<MessageLog>();
    StepFrames(2);
    timeline->SetRewindable(true);
    clock(WorldClockKey).LerpTimeScale(0.0f, 0.0f);
    // Step until the timeline has taken the new scale; its message is still due.
    while (timeline->GetTimeScale() != 0.0f)
        StepFrames(1);
    // The loop ends with the step that took the new scale, so an entry here would mean that the
    // message went out in that same step.
    EXPECT_TRUE(log->messages.empty());
    StepFrames(1);
    EXPECT_EQ(log->messages, std::vector<std::string>{Timeline::TimeStopsMessage});
}

TEST_F(TimelineTest, ANonRewindableTimelineStandsStillInsteadOfRunningBack) {
    Timeline* timeline = MakeTimeline();
    // Has to come before the first step, because frames run while rewinding is allowed could leave
    // snapshots, and the last assertion expects none.
    timeline->SetRewindable(false);
    auto* log = timeline->gameObject().AddComponent<MessageLog>();
    StepFrames(2);
    clock(WorldClockKey).LerpTimeScale(-1.0f, 0.0f);
    StepFrames(3);
    const float held = timeline->GetTime();
    StepFrames(5);
    EXPECT_FLOAT_EQ(timeline->GetTimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(timeline->GetTime(), held);
    // The scale of -1 is held at 0, so the object hears of a stop and not of a rewind.
    EXPECT_EQ(log->messages, std::vector<std::string>{Timeline::TimeStopsMessage});
    EXPECT_TRUE(timeline->GetTransform()->GetSnapshots().empty());
}

TEST_F(TimelineTest, SmoothDeltaAveragesTheLastNonZeroDeltas) {
    Timeline* timeline = MakeTimeline();
    engine_.StepOnce(0.02);
    engine_.StepOnce(0.02);
    engine_.StepOnce(0.04);
    // 0.03 is what three stored deltas plus the current one give, (0.02 + 0.02 + 0.04 + 0.04) / 4,
    // so the newest delta weighs twice.
    EXPECT_NEAR(timeline->GetSmoothDeltaTime(), 0.03f, 1e-6f);
    clock(WorldClockKey).LerpTimeScale(0.0f, 0.0f);
    StepFrames(4);  // paused frames add nothing to the window
    EXPECT_FLOAT_EQ(timeline->GetDeltaTime(), 0.0f);
    // Four stored deltas and a current delta of 0 make 0.10 / 5 = 0.02. The fourth stored value,
    // 0.02, belongs to a frame that still ran at scale 1 after the clock was set to 0.
    EXPECT_NEAR(timeline->GetSmoothDeltaTime(), (0.02f + 0.02f + 0.04f + 0.02f) / 5, 1e-6f);
}

// Records the unscaled time at which the wait ended; callers start with -1 so that a negative
// value means still waiting. The coroutine keeps references, so the timeline and the float must
// outlive it.
engine::Coroutine WaitThenMark(Timeline& timeline, float seconds, float& finishedAt) {
    co_await timeline.WaitForSeconds(seconds);
    finishedAt = engine::Time::unscaledTime();
}

TEST_F(TimelineTest, WaitForSecondsRunsOnTheTimelinesOwnTime) {
    Timeline* timeline = MakeTimeline();
    clock(WorldClockKey).LerpTimeScale(0.5f, 0.0f);
    StepFrames(2);
    float finishedAt = -1.0f;
    const float start = engine::Time::unscaledTime();
    // One second of timeline time at scale 0.5 takes 1 / 0.5 = 2 unscaled seconds: still waiting
    // after 1.9, done by 1.9 + 0.2 = 2.1.
    timeline->StartCoroutine(WaitThenMark(*timeline, 1.0f, finishedAt));
    StepSeconds(1.9);
    EXPECT_LT(finishedAt, 0.0f);
    StepSeconds(0.2);
    EXPECT_NEAR(finishedAt - start, 2.0f, 0.05f);
}

TEST_F(TimelineTest, WaitForSecondsHoldsWhileTheTimelineIsPaused) {
    Timeline* timeline = MakeTimeline();
    StepFrames(2);
    float finishedAt = -1.0f;
    const float start = engine::Time::unscaledTime();
    timeline->StartCoroutine(WaitThenMark(*timeline, 1.0f, finishedAt));
    // Half of the wait passes before the pause, nothing during its 3.0 seconds, and the other half
    // afterwards: 0.5 + 3.0 + 0.5 = 4.0. The final step of 0.6 leaves 0.1 to spare for frame
    // rounding.
    StepSeconds(0.5);
    clock(WorldClockKey).LerpTimeScale(0.0f, 0.0f);
    StepSeconds(3.0);
    EXPECT_LT(finishedAt, 0.0f);
    clock(WorldClockKey).LerpTimeScale(1.0f, 0.0f);
    StepSeconds(0.6);
    EXPECT_NEAR(finishedAt - start, 4.0f, 0.07f);
    // The bad duration is refused by the call itself, without a coroutine awaiting the result.
    EXPECT_THROW(timeline->WaitForSeconds(std::nanf("")), engine::ArgumentException);
}

TEST_F(TimelineTest, AMissingClockRaisesAtStartAndAtEveryFrameStep) {
    engine::LogCapture log;
    Timeline* global = MakeTimeline("NoSuchClock");
    StepFrames(3);  // the start and three frame steps
    EXPECT_EQ(log.Count(engine::LogType::Exception, "NoSuchClock"), 4);
    EXPECT_FLOAT_EQ(global->GetTime(), 0.0f);

    log.Clear();
    engine::GameObject* object = engine::GameObject::Create("local");
    // With neither mode nor key set, the timeline expects a local clock on its own object, and
    // this one has none. The start and two frames give 1 + 2 = 3 exceptions.
    object->AddComponent<Timeline>();
    StepFrames(2);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "local clock"), 3);
}

TEST_F(TimelineTest, ALocalClockDrivesTheTimelineOnItsObject) {
    engine::GameObject* object = engine::GameObject::Create("local");
    auto* timeline = object->AddComponent<Timeline>();
    auto* local = object->AddComponent<LocalClock>();
    // The clock knows its timeline as soon as it is added, with no frame in between. The
    // timeline's side of the link is read only after frames have run.
    EXPECT_EQ(local->GetTimeline(), timeline);
    local->SetLocalTimeScale(0.25f);
    StepFrames(3);
    EXPECT_EQ(timeline->GetClock(), local);
    EXPECT_FLOAT_EQ(timeline->GetTimeScale(), 0.25f);
}

TEST_F(TimelineTest, TimelinesLeaveTheirGlobalClockWhenDestroyedOrMoved) {
    GlobalClock& world = clock(WorldClockKey);
    GlobalClock& player = clock(PlayerClockKey);
    std::vector<Timeline*> timelines;
    for (int i = 0; i < 5; ++i)
        timelines.push_back(MakeTimeline());
    StepFrames(1);
    EXPECT_EQ(world.timelineCount(), 5);
    // Each round swaps one timeline for a new one, so the count must stay at 5. If destroyed
    // timelines stayed registered, it would reach 5 + 3 = 8.
    for (int round = 0; round < 3; ++round) {
        engine::Object::Destroy(&timelines.back()->gameObject());
        timelines.pop_back();
        timelines.push_back(MakeTimeline());
        StepFrames(1);
    }
    EXPECT_EQ(world.timelineCount(), 5);

    // A move has two halves, leaving the old clock and joining the new one, and both are checked
    // after the next frame.
    timelines[0]->SetGlobalClockKey(std::string(PlayerClockKey));
    StepFrames(1);
    EXPECT_EQ(world.timelineCount(), 4);
    EXPECT_TRUE(player.HasTimeline(*timelines[0]));
    EXPECT_FALSE(world.HasTimeline(*timelines[0]));
}

TEST_F(TimelineTest, AreaClocksCombineInOrderOfEntryAndReleaseOnDisable) {
    Timeline* timeline = MakeTimeline();
    clock(WorldClockKey).LerpTimeScale(0.5f, 0.0f);
    StepFrames(2);
    FixedArea multiply(2.0f, ClockBlend::Multiplicative);
    FixedArea add(2.0f, ClockBlend::Additive);
    multiply.Capture(*timeline);
    StepFrames(1);
    EXPECT_FLOAT_EQ(timeline->GetTimeScale(), 1.0f);
    multiply.Release(*timeline);
    add.Capture(*timeline);
    StepFrames(1);
    EXPECT_FLOAT_EQ(timeline->GetTimeScale(), 2.5f);
    // The order of entry decides the result: with multiply ahead of add it would be 0.5 x 2 + 2 =
    // 3.
    multiply.Capture(*timeline);  // (0.5 + 2) x 2
    StepFrames(1);
    EXPECT_FLOAT_EQ(timeline->GetTimeScale(), 5.0f);

    // Disabling calls Release on the areas still listed, and Release erases from that same list.
    // The code that empties it must therefore cope with entries vanishing or work on a copy.
    timeline->SetEnabled(false);
    EXPECT_TRUE(timeline->GetAreaClocks().empty());
    EXPECT_EQ(add.releases, 1);
    // Enabling again does not bring the areas back, which leaves the clock's own 0.5.
    timeline->SetEnabled(true);
    StepFrames(1);
    EXPECT_FLOAT_EQ(timeline->GetTimeScale(), 0.5f);
}

TEST_F(TimelineTest, AChildOnAGrandchildFollowsTheTimelineAndLeavesItWhenDestroyed) {
    Timeline* timeline = MakeTimeline();
    engine::GameObject* child = engine::GameObject::Create("child");
    // The parents are linked before the component is added because the child looks for its
    // timeline at that moment. The assertions below run without a frame in between.
    child->transform().SetParent(&timeline->transform());
    engine::GameObject* grandchild = engine::GameObject::Create("grandchild");
    grandchild->transform().SetParent(&child->transform());
    auto* follower = grandchild->AddComponent<TimelineChild>();
    EXPECT_EQ(follower->GetParent(), timeline);
    EXPECT_EQ(timeline->GetChildren(), std::vector<TimelineChild*>{follower});
    ASSERT_NE(follower->GetTransform(), nullptr);
    EXPECT_EQ(follower->GetTransform()->GetTimeline(), timeline);

    clock(WorldClockKey).LerpTimeScale(0.5f, 0.0f);
    // One second at scale 0.5 moves the timeline on by about 0.5, so snapshots stamped with
    // unscaled time would lie ahead of it.
    StepSeconds(1.0);
    // The child's recorder takes its snapshots in the parent's time.
    const std::vector<float>& times = follower->GetTransform()->GetTimes();
    ASSERT_FALSE(times.empty());
    EXPECT_LE(times.back(), timeline->GetTime());

    engine::Object::Destroy(grandchild);
    StepFrames(1);
    EXPECT_TRUE(timeline->GetChildren().empty());
    clock(WorldClockKey).LerpTimeScale(1.0f, 0.0f);
    StepFrames(3);  // a scale change walks the children; none may dangle
}

TEST_F(TimelineTest, AChildWithoutATimelineInItsParentsRaisesAtAwake) {
    engine::LogCapture log;
    engine::GameObject* object = engine::GameObject::Create("orphan");
    // The exception is logged and does not leave AddComponent, so the child stays on its object
    // without a parent. Resetting its recording then throws, while the memory estimate is plainly
    // 0.
    auto* child = object->AddComponent<TimelineChild>();
    EXPECT_EQ(log.Count(engine::LogType::Exception, "needs a Timeline"), 1);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_TRUE(child->GetComponentTimelines().empty());
    EXPECT_THROW(child->ResetRecording(), engine::NullReferenceException);
    EXPECT_EQ(child->EstimateMemoryUsage(), 0);
}

TEST_F(TimelineTest, AnObjectWithoutABodyGetsOneTransformRecorder) {
    Timeline* timeline = MakeTimeline();
    ASSERT_EQ(timeline->GetComponentTimelines().size(), 1u);
    EXPECT_NE(timeline->GetTransform(), nullptr);
    EXPECT_EQ(timeline->GetRecorder(), timeline->GetTransform());
    EXPECT_EQ(timeline->EstimateMemoryUsage(), 60 * 28 + 64 * 8);
}

}  // namespace
}  // namespace timecontrol

namespace timecontrol {
namespace {

// Counts what the timeline asks of a component timeline, in order.
class ProbeTimeline : public ComponentTimelineInterface {
  public:
    // The probe only borrows the vector, which must live for as long as calls can arrive.
    explicit ProbeTimeline(std::vector<std::string>& calls) : calls_(&calls) {}
    void Initialize() override { calls_->push_back("Initialize"); }
    void OnStartOrReEnable() override { calls_->push_back("OnStartOrReEnable"); }
    // Frame steps are counted and not logged, since an entry per frame would make the exact call
    // lists depend on how many frames ran.
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { calls_->push_back("OnDisable"); }
    void AdjustProperties() override { calls_->push_back("AdjustProperties"); }

    int updates = 0;
    int fixedUpdates = 0;

  private:
    std::vector<std::string>* calls_;
};

// A timeline and a timeline child whose objects carry one more component timeline, as the
// component kinds of the engine add theirs.
template <class Base>
class Probed : public Base {
  public:
    // The base runs first, so the probe is added after whatever the base adds. Ownership passes to
    // the component, and `probe` is a plain pointer for the test to read.
    void CacheComponents() override {
        Base::CacheComponents();
        probe = this->AddComponentTimeline(std::make_unique<ProbeTimeline>(calls));
    }
    std::vector<std::string> calls;
    ProbeTimeline* probe = nullptr;
};

using ComponentTimelineDrivingTest = TimeControlTest;

TEST_F(ComponentTimelineDrivingTest, ScaleChangesReachComponentTimelinesOfTheObjectAndItsChildren) {
    engine::GameObject* object = engine::GameObject::Create("probed");
    auto* timeline = object->AddComponent<Probed<Timeline>>();
    timeline->SetMode(TimelineMode::Global);
    timeline->SetGlobalClockKey(std::string(WorldClockKey));
    engine::GameObject* sub = engine::GameObject::Create("sub");
    sub->transform().SetParent(&object->transform());
    auto* child = sub->AddComponent<Probed<TimelineChild>>();
    StepFrames(3);
    using Calls = std::vector<std::string>;
    // The properties are adjusted once before the start call, so a component timeline has them by
    // the time it is told to start.
    EXPECT_EQ(timeline->calls, (Calls{"Initialize", "AdjustProperties", "OnStartOrReEnable"}));
    EXPECT_EQ(timeline->probe->updates, 3);
    // Only a lower bound, because a frame need not hold exactly one fixed step.
    EXPECT_GE(timeline->probe->fixedUpdates, 3);

    timeline->calls.clear();
    child->calls.clear();
    clock(WorldClockKey).LerpTimeScale(0.5f, 0.0f);
    StepFrames(5);  // one change: one notification each, not one per frame
    EXPECT_EQ(timeline->calls, Calls{"AdjustProperties"});
    EXPECT_EQ(child->calls, Calls{"AdjustProperties"});
    // Three frames before the change and five after it.
    EXPECT_EQ(child->probe->updates, 8);

    timeline->calls.clear();
    // No frame is stepped here: the calls arrive within SetEnabled itself, and Initialize is not
    // repeated.
    timeline->SetEnabled(false);
    timeline->SetEnabled(true);
    EXPECT_EQ(timeline->calls, (Calls{"OnDisable", "AdjustProperties", "OnStartOrReEnable"}));
}

}  // namespace
}  // namespace timecontrol
