/*
 * Tests the recorder base class through a small subclass that records one float, and checks that
 * recording and rewinding settle into frames without heap allocations. The base class decides when
 * to copy, blend and apply a snapshot; the subclass only says how. Tests write the charge before
 * each frame, reverse the clock and compare the charge with the time reached.
 */
#include "timecontrol/recording/Recorder.h"

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "tests/support/AllocationCounter.h"
#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/recording/TransformTimeline.h"

namespace timecontrol {
namespace {

// A game recorder: rewinds a charge value that its owner changes every frame.
class ChargeRecorder : public Recorder<float> {
  public:
    // The inverse of CopySnapshot: whatever one reads, the other has to write back, or a rewind
    // restores only part of the state.
    void ApplySnapshot(const float& snapshot) override { charge = snapshot; }
    float CopySnapshot() override { return charge; }
    float LerpSnapshots(const float& from, const float& to, float t) override {
        return engine::Mathf::Lerp(from, to, t);
    }

    float charge = 0.0f;
};

class RecorderTest : public TimeControlTest {
  protected:
    void SetUp() override {
        TimeControlTest::SetUp();
        timeline = MakeTimeline();
        recorder = timeline->gameObject().AddComponent<ChargeRecorder>();
        StepFrames(1);
    }
    void Charge(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Keeps the charge at ten times the time of the coming frame, so the right value after
            // a rewind follows from the time alone.
            recorder->charge = 10.0f * (timeline->GetTime() + 0.02f);
            StepFrames(1);
        }
    }

    Timeline* timeline = nullptr;
    ChargeRecorder* recorder = nullptr;
};

TEST_F(RecorderTest, TheRecorderRewindsItsOwnState) {
    Charge(100);
    // 100 frames make 2 s, which at an interval of 0.5 s gives the first snapshot and four more.
    EXPECT_EQ(recorder->GetRecorderTimeline().GetSnapshots().size(), 5u);
    clock(WorldClockKey).LerpTimeScale(-1.0f, 0.0f);
    while (timeline->GetTime() > 0.7f)
        StepFrames(1);
    EXPECT_NEAR(recorder->charge, 10.0f * timeline->GetTime(), 0.05f);
}

TEST_F(RecorderTest, ReEnablingStartsAFreshHistory) {
    Charge(100);
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    // No frame has run since re-enabling, so this one snapshot was taken at once.
    EXPECT_EQ(recorder->GetRecorderTimeline().GetSnapshots().size(), 1u);
}

TEST_F(RecorderTest, ARecorderNeedsATimelineOnItsOwnObject) {
    // Has to exist before the component is added, because the failure is logged during
    // AddComponent and does not reach the caller as an exception.
    engine::LogCapture log;
    engine::GameObject* child = engine::GameObject::Create("child");
    child->transform().SetParent(&timeline->transform());
    auto* orphan = child->AddComponent<ChargeRecorder>();
    EXPECT_EQ(log.Count(engine::LogType::Exception, "needs a Timeline"), 1);
    EXPECT_THROW(orphan->GetRecorderTimeline(), engine::NullReferenceException);
    orphan->SetEnabled(false);
}

using SteadyStateTest = TimeControlTest;

TEST_F(SteadyStateTest, RecordingAndRewindingFramesAllocateNothing) {
    std::vector<Timeline*> timelines;
    for (int i = 0; i < 50; ++i) {
        Timeline* timeline = MakeTimeline(i % 5 == 0 ? PlayerClockKey : WorldClockKey);
        timeline->SetRecordingDuration(2.0f);
        timeline->gameObject().AddComponent<ChargeRecorder>();
        // The delays run from 0.5 s to 5.4 s, so some of them fall due inside the measured
        // stretches.
        timeline->PlanTwoWay(
            true, [] {}, [] {}, 0.5f + 0.1f * static_cast<float>(i));
        timelines.push_back(timeline);
    }
    StepSeconds(3.0);  // the histories are full: every snapshot now replaces the oldest
    long long before = engine::testing_support::AllocationCount();
    StepSeconds(2.0);
    EXPECT_EQ(engine::testing_support::AllocationCount() - before, 0);

    // The timelines are split between the two clocks, ten on the player's and forty on the
    // world's, so both have to turn back.
    for (std::string_view key : {WorldClockKey, PlayerClockKey})
        clock(key).LerpTimeScale(-1.0f, 0.0f);
    StepFrames(3);  // the time-state messages go out once
    before = engine::testing_support::AllocationCount();
    StepSeconds(1.0);
    EXPECT_EQ(engine::testing_support::AllocationCount() - before, 0);
    // The rewind took about 1.06 s of a 2 s history, so the frames measured were really rewinding
    // and not idling at its end.
    EXPECT_FALSE(timelines.front()->GetTransform()->IsRewindExhausted());
}

}  // namespace
}  // namespace timecontrol
