/*
 * Tests the snapshot history behind a rewind, using the recorder of an object's transform. Most
 * tests move the object along x = 10 * time, so its position shows which moment was restored.
 * Going forwards, a snapshot is added per interval and the oldest is dropped at capacity; going
 * backwards, the state is blended towards older snapshots, and those passed are removed. Position
 * has to be set before a frame is stepped, and SetScale itself steps one frame.
 */
#include "timecontrol/recording/RecorderTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Vector3.h"
#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/recording/TransformTimeline.h"

namespace timecontrol {
namespace {

class TransformRecordingTest : public TimeControlTest {
  protected:
    void SetUp() override {
        TimeControlTest::SetUp();
        timeline = MakeTimeline();
        // This frame brings the time to about 0.02, which is why 150 more frames end at 3.02 and
        // not at 3.
        StepFrames(1);
        recorder = timeline->GetTransform();
    }

    // Run n frames forwards, placing the object at x = 10 * t for the time t of each frame step
    // (the recorder reads the transform inside the step, before anything moves it).
    void MoveForward(int frames) {
        for (int i = 0; i < frames; ++i) {
            Place(timeline->GetTime() + 0.02f);
            StepFrames(1);
        }
    }
    void Place(float time) { timeline->transform().SetPosition({10.0f * time, 0.0f, 0.0f}); }
    float X() const { return timeline->transform().position().x; }
    void SetScale(float scale) {
        clock(WorldClockKey).LerpTimeScale(scale, 0.0f);
        StepFrames(1);  // whatever the update order, the timeline has the scale after it
    }

    Timeline* timeline = nullptr;
    TransformTimeline* recorder = nullptr;
};

TEST_F(TransformRecordingTest, RewindingToATimeRestoresWhereTheObjectWasThen) {
    MoveForward(150);  // 3 s at the default interval of 0.5 s
    EXPECT_NEAR(timeline->GetTime(), 3.02f, 1e-3f);
    // 3 s hold six intervals of 0.5 s, plus the snapshot that starts the history.
    EXPECT_EQ(recorder->GetSnapshots().size(), 7u);
    SetScale(-1.0f);
    // The small margin keeps float rounding from running one frame too many past 1.2 s.
    while (timeline->GetTime() > 1.2f + 1e-4f)
        StepFrames(1);
    // Between the snapshots around 1.2 s the position is interpolated.
    EXPECT_NEAR(X(), 10.0f * timeline->GetTime(), 0.02f);
    EXPECT_NEAR(X(), 12.0f, 0.05f);
    EXPECT_FALSE(recorder->IsRewindExhausted());
}

TEST_F(TransformRecordingTest, ARewindStartsFromTheCurrentStateTowardsTheNewestSnapshot) {
    MoveForward(40);  // newest snapshot near 0.5 s, the time now about 0.82
    // Read before the clock turns back, because rewinding removes snapshots from this end.
    const float newest = recorder->GetTimes().back();
    const float startX = X();
    SetScale(-1.0f);
    // The first rewinding step takes the state as it is (factor 0) as the newer end.
    EXPECT_FLOAT_EQ(X(), startX);
    // Read after SetScale has stepped its frame, since the blend has its zero point there.
    const float start = timeline->GetTime();
    StepFrames(1);
    EXPECT_LT(X(), startX);
    EXPECT_GT(X(), 10.0f * newest);
    // The position runs on a straight line from the state at the turn to the newest snapshot. With
    // 0.3 s between the two, a frame of 0.02 s covers 1/15 of the way.
    EXPECT_NEAR(
        X(), startX + (10.0f * newest - startX) * (start - timeline->GetTime()) / (start - newest),
        1e-3f);
}

TEST_F(TransformRecordingTest, ThePastTheOldestSnapshotIsAppliedOnceWithOneMessage) {
    auto* log = timeline->gameObject().AddComponent<MessageLog>();
    MoveForward(60);
    // Taken now because the rewind consumes the history.
    const float oldestX = recorder->GetSnapshots().front().position.x;
    SetScale(-1.0f);
    // 2 s is more than the 1.2 s recorded, so the rewind runs out and keeps stepping with nothing
    // left to apply.
    StepSeconds(2.0);
    EXPECT_TRUE(recorder->IsRewindExhausted());
    EXPECT_FLOAT_EQ(X(), oldestX);
    int exhausted = 0;
    for (const std::string& message : log->messages)
        exhausted += message == RecorderInterface::RewindExhaustedMessage ? 1 : 0;
    EXPECT_EQ(exhausted, 1);
    // A position that no snapshot holds: if the oldest were still applied each frame, it would be
    // overwritten.
    timeline->transform().SetPosition({-5, 0, 0});
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(X(), -5.0f);  // exhausted: nothing is applied any more
}

TEST_F(TransformRecordingTest, PoppedSnapshotsAreGoneWhenRecordingResumes) {
    MoveForward(100);  // snapshots near 0, 0.5, 1.0, 1.5, 2.0
    ASSERT_EQ(recorder->GetSnapshots().size(), 5u);
    SetScale(-1.0f);
    StepSeconds(0.7);  // back past 1.5
    SetScale(1.0f);
    // A copy, because the frames that follow add to the recorder's own list.
    const std::vector<float> kept = recorder->GetTimes();
    ASSERT_EQ(kept.size(), 3u);
    // The kept times have to lie before the present, or the next snapshot would break their
    // ascending order.
    EXPECT_LT(kept.back(), timeline->GetTime());
    // 0.6 s leaves room for exactly one more interval of 0.5 s.
    MoveForward(30);
    ASSERT_EQ(recorder->GetTimes().size(), 4u);
    EXPECT_GT(recorder->GetTimes().back(), kept.back());
}

TEST_F(TransformRecordingTest, HoldThenRewindAgainStartsFromTheStateThenCurrent) {
    MoveForward(60);
    SetScale(-1.0f);
    StepSeconds(0.2);
    SetScale(0.0f);
    const float held = X();
    const std::size_t count = recorder->GetSnapshots().size();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(X(), held);
    // At scale zero the history neither grows nor shrinks.
    EXPECT_EQ(recorder->GetSnapshots().size(), count);
    // The held state becomes the new starting end of the blend, so the object must not jump when
    // time turns back again.
    SetScale(-1.0f);
    EXPECT_FLOAT_EQ(X(), held);
    StepFrames(1);
    EXPECT_LT(X(), held);
    EXPECT_GT(X(), recorder->GetSnapshots().back().position.x);
}

TEST_F(TransformRecordingTest, SnapshotsWithEqualTimesApplyTheOlderOneInsteadOfNaN) {
    // Late in a long run a float time no longer moves by a 0.02 s frame, so snapshots share
    // their time.
    timeline->SetTime(1.0e6f);
    // Drops the snapshots from before the jump, whose times would differ from the rest.
    recorder->Reset();
    for (int i = 0; i < 80; ++i) {
        timeline->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        StepFrames(1);
    }
    // Snapshots keep coming although the time stands still, so the interval cannot be measured by
    // subtracting their times.
    ASSERT_GE(recorder->GetSnapshots().size(), 3u);
    EXPECT_EQ(recorder->GetTimes().front(), recorder->GetTimes().back());
    SetScale(-1.0f);
    for (int i = 0; i < 4; ++i) {
        // Between two equal times the blend factor would be 0 / 0, and the NaN would end up in the
        // position.
        EXPECT_TRUE(std::isfinite(X())) << i;
        StepFrames(1);
    }
    EXPECT_FLOAT_EQ(X(), 0.0f);  // walked back one snapshot per frame to the oldest
}

TEST_F(TransformRecordingTest, ModifySnapshotsChangesTheHistory) {
    MoveForward(60);
    // A copy to compare with, since the call below changes the history itself.
    const std::vector<TransformSnapshot> before = recorder->GetSnapshots();
    // The callback gets each snapshot with a float, unused here, and returns the replacement; the
    // number of snapshots stays the same.
    recorder->ModifySnapshots([](const TransformSnapshot& snapshot, float) {
        TransformSnapshot moved = snapshot;
        moved.position.y += 100.0f;
        return moved;
    });
    ASSERT_EQ(recorder->GetSnapshots().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ(recorder->GetSnapshots()[i].position.y, before[i].position.y + 100.0f);
}

TEST_F(TransformRecordingTest, RotationIsRecordedButScaleIsNot) {
    timeline->transform().SetLocalScale({2, 2, 2});
    // The fresh history starts with a rotation of 0 and a scale of 2, so the two changes below
    // come after its oldest snapshot.
    recorder->Reset();
    timeline->transform().SetEulerAngles({0, 0, 90});
    timeline->transform().SetLocalScale({5, 5, 5});
    MoveForward(30);
    SetScale(-1.0f);
    // Longer than the 0.6 s recorded, so the rewind ends at the oldest snapshot. Rotation returns
    // to 0 while the scale stays at 5.
    StepSeconds(1.0);
    EXPECT_NEAR(timeline->transform().eulerAngles().z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(timeline->transform().localScale().x, 5.0f);
}

TEST_F(TransformRecordingTest, TheFirstSpacingIsOneFrameLongerThanTheOthers) {
    for (int i = 0; i < 3; ++i)
        engine_.StepOnce(0.2);
    recorder->Reset();
    const float start = timeline->GetTime();
    // With frames of 0.2 s an interval of 0.5 s is first reached after three, giving gaps of 0.6
    // s, but the first gap takes four frames and 0.8 s.
    for (int i = 0; i < 12; ++i)
        engine_.StepOnce(0.2);
    std::vector<float> offsets;
    for (float time : recorder->GetTimes())
        offsets.push_back(time - start);
    // Stops the test here if there are too few entries, because the lines below index up to the
    // fourth.
    ASSERT_GE(offsets.size(), 4u);
    EXPECT_NEAR(offsets[0], 0.0f, 1e-4f);
    EXPECT_NEAR(offsets[1], 0.8f, 1e-4f);
    EXPECT_NEAR(offsets[2], 1.4f, 1e-4f);
    EXPECT_NEAR(offsets[3], 2.0f, 1e-4f);
}

struct CapacityCase {
    float duration;
    float interval;
    int capacity;
};

TEST_F(TransformRecordingTest, CapacityBoundsTheHistory) {
    // Capacity is the duration divided by the interval, rounded up: 1 / 0.3 is 3.33 and gives 4.
    const CapacityCase cases[] = {{30.0f, 0.5f, 60}, {1.0f, 0.3f, 4}, {0.5f, 0.5f, 1}};
    for (const CapacityCase& c : cases) {
        // Each setter resets with the pair as it then stands, so the new interval also has to fit
        // the previous duration.
        timeline->SetRecordingInterval(c.interval);
        timeline->SetRecordingDuration(c.duration);
        EXPECT_EQ(recorder->GetCapacity(), c.capacity) << c.duration << " / " << c.interval;
        // Each reset takes one snapshot straight away.
        EXPECT_EQ(recorder->GetSnapshots().size(), 1u);
    }
    // The interval is still 0.5 s from the last case, so there is room for two snapshots.
    timeline->SetRecordingDuration(1.0f);
    MoveForward(200);
    EXPECT_EQ(recorder->GetSnapshots().size(), 2u);
    EXPECT_EQ(recorder->GetTimes().size(), 2u);
    EXPECT_GT(recorder->GetTimes().front(), 2.0f);  // the oldest were dropped
}

TEST_F(TransformRecordingTest, ResetDiscardsTheHistoryAndRefusesBadSettings) {
    MoveForward(100);
    timeline->ResetRecording();
    EXPECT_EQ(recorder->GetSnapshots().size(), 1u);
    EXPECT_FLOAT_EQ(recorder->GetTimes().front(), timeline->GetTime());

    // Each setter stores its value and then resets; a failed reset keeps the history.
    MoveForward(60);
    const std::size_t count = recorder->GetSnapshots().size();
    // A duration shorter than the interval of 0.5 s is refused.
    EXPECT_THROW(timeline->SetRecordingDuration(0.4f), TimeControlException);
    EXPECT_EQ(recorder->GetSnapshots().size(), count);
    // This would need 2.0e9 snapshots at the current interval.
    EXPECT_THROW(timeline->SetRecordingDuration(1.0e9f), TimeControlException);
    EXPECT_EQ(recorder->GetSnapshots().size(), count);
    // The refused duration is still stored, so a valid one has to replace it. This call succeeds
    // and clears the history, which is why frames are recorded and counted again.
    timeline->SetRecordingDuration(30.0f);
    MoveForward(60);
    const std::size_t again = recorder->GetSnapshots().size();
    EXPECT_THROW(timeline->SetRecordingInterval(0.0f), TimeControlException);
    EXPECT_EQ(recorder->GetSnapshots().size(), again);

    // Replaces the stored zero, which would make the next reset throw as well.
    timeline->SetRecordingInterval(0.5f);
    timeline->SetRewindable(false);
    timeline->SetRecordingDuration(30.0f);
    // With rewinding switched off, a reset leaves the history without even its first snapshot.
    EXPECT_TRUE(recorder->GetSnapshots().empty());
}

TEST(RecorderEstimateTest, AFullHistoryCostsItsSnapshotsAndAPowerOfTwoOfPointers) {
    // Capacity 60 costs 60 snapshots of 28 bytes, and its pointers are rounded up to 64 of 8
    // bytes: 1680 + 512 = 2192. Capacities 1 and 4 are already powers of two, so nothing is
    // rounded up below.
    EXPECT_EQ(TransformTimeline::EstimateMemoryUsage(30.0f, 0.5f), 60 * 28 + 64 * 8);
    EXPECT_EQ(TransformTimeline::EstimateMemoryUsage(0.5f, 0.5f), 28 + 8);
    EXPECT_EQ(TransformTimeline::EstimateMemoryUsage(1.0f, 0.3f), 4 * 28 + 4 * 8);
}

}  // namespace
}  // namespace timecontrol
