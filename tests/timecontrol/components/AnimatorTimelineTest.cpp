/*
 * Verifies that an animator under a timeline records itself while time runs forward, plays that
 * recording back while it runs backward, and records anew once it goes forward again. The fixture
 * slides an object along x at one unit per second, so its position reads directly as seconds of
 * animation. The remaining tests cover the cases without playback, a timeline that is not
 * rewindable and an animator with nothing recorded, and the size of the recording buffer.
 */
#include "timecontrol/components/AnimatorTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/util/Debug.h"
#include "tests/timecontrol/components/ComponentTimelineTest.h"

namespace timecontrol {
namespace {

// Tests call MakeSlider before X, because X reads through the object pointer that MakeSlider fills
// in.
class AnimatorTimelineTest : public ComponentTimelineTest {
  protected:
    // An animator sliding its object's x from 0 to 10 over 10 s, under a timeline.
    Timeline* MakeSlider(bool rewindable = true) {
        object_ = engine::GameObject::Create("slider");
        animator_ = object_->AddComponent<engine::Animator>();
        auto clip = std::make_shared<engine::AnimationClip>("slide");
        // The empty path binds the curve to the animator's own object. The line runs from value 0
        // at 0 s to value 10 at 10 s.
        clip->SetCurve("", "localPosition.x",
                       engine::AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 10.0f));
        auto controller = std::make_shared<engine::AnimatorController>("slider");
        controller->AddState("Slide", clip);
        animator_->SetRuntimeAnimatorController(controller);
        // The animator has to be on the object by now, because a timeline picks up the components
        // it finds when it builds its list.
        Timeline* timeline = AddTimeline(*object_);
        timeline->SetRewindable(rewindable);
        return timeline;
    }
    float X() const { return object_->transform().localPosition().x; }

    engine::GameObject* object_ = nullptr;
    engine::Animator* animator_ = nullptr;
};

TEST_F(AnimatorTimelineTest, AtMinusOneTheAnimatorPlaysItsRecordingBack) {
    MakeSlider();
    StepFrames(1);
    EXPECT_EQ(animator_->recorderMode(), engine::AnimatorRecorderMode::Record);
    StepSeconds(2.0);
    const float reached = X();
    EXPECT_NEAR(reached, 2.0f, 0.1f);

    SetScale(-1.0f);
    EXPECT_EQ(animator_->recorderMode(), engine::AnimatorRecorderMode::Playback);
    // The speed is 0, yet the object moves back in the next second: during playback the position
    // comes from the playback time, not from the speed.
    EXPECT_EQ(animator_->speed(), 0.0f);
    StepSeconds(1.0);
    // About two seconds were recorded, so one second of rewinding leads back from x = 2 to about x
    // = 1. Three more would pass the start by two seconds.
    EXPECT_NEAR(X(), reached - 1.0f, 0.1f);
    // Past the start of the recording playback holds there.
    StepSeconds(3.0);
    EXPECT_NEAR(X(), 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(animator_->playbackTime(), animator_->recorderStartTime());

    // Through 0 nothing changes; the first forward frame records afresh from the state shown.
    SetScale(0.0f);
    EXPECT_EQ(animator_->recorderMode(), engine::AnimatorRecorderMode::Playback);
    SetScale(1.0f);
    EXPECT_EQ(animator_->recorderMode(), engine::AnimatorRecorderMode::Record);
    EXPECT_EQ(animator_->speed(), 1.0f);
    // The object stands near 0 here, so one second later it must be near 1. Staying below 1.5
    // shows that it did not jump back to the 2 reached before the rewind.
    const float resumed = X();
    StepSeconds(1.0);
    EXPECT_NEAR(X(), resumed + 1.0f, 0.05f);
    EXPECT_LT(X(), 1.5f);
}

TEST_F(AnimatorTimelineTest, ANonRewindableTimelineNeitherRecordsNorPlaysBack) {
    Timeline* timeline = MakeSlider(false);
    StepSeconds(1.0);
    EXPECT_EQ(animator_->recorderMode(), engine::AnimatorRecorderMode::Offline);
    SetScale(-1.0f);
    // A timeline that cannot rewind turns a scale of -1 into 0: it stops instead of running
    // backward.
    EXPECT_EQ(timeline->GetTimeScale(), 0.0f);
    EXPECT_EQ(animator_->recorderMode(), engine::AnimatorRecorderMode::Offline);
    // The start time still reads -1, so no recording was ever begun, not even during the forward
    // second.
    EXPECT_EQ(animator_->recorderStartTime(), -1.0f);
}

TEST_F(AnimatorTimelineTest, RewindingWithoutARecordingWarnsAndStaysFrozen) {
    engine::GameObject* object = engine::GameObject::Create("idle");
    auto* animator = object->AddComponent<engine::Animator>();  // no controller: nothing to record
    AddTimeline(*object);
    StepSeconds(0.5);
    // Opened after the forward half second, so only warnings caused by the change of scale are
    // counted.
    engine::LogCapture log;
    SetScale(-1.0f);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "idle"), 1);
    EXPECT_NE(animator->recorderMode(), engine::AnimatorRecorderMode::Playback);
    EXPECT_EQ(animator->speed(), 0.0f);
}

TEST_F(AnimatorTimelineTest, RecordingFramesAreSixtyPerSecondWithinBounds) {
    // 30 s * 60 gives 1800 frames, 0.51 s gives 30.6 and is cut to 30, and 200 s would give 12000
    // but stops at 10000. Short, negative and NaN durations give 1. The huge value shows that the
    // limit must come before the conversion to int, which is undefined for a float out of range.
    const struct {
        float duration;
        int frames;
    } cases[] = {
        {0.0f, 1},       {0.01f, 1}, {30.0f, 1800},  {0.51f, 30},
        {200.0f, 10000}, {-5.0f, 1}, {1e30f, 10000}, {std::numeric_limits<float>::quiet_NaN(), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnimatorTimeline::RecordingFrames(c.duration), c.frames) << c.duration;
}

}  // namespace
}  // namespace timecontrol
