/*
 * Plays small clips through Animator and the older Animation component on one object, then checks
 * where its x position, registered properties and event messages end up. The fixture registers two
 * receiver properties and builds the object; a test fills a controller with states, attaches it,
 * steps the engine clock and reads the result. Clips are mostly straight lines in x, so an
 * expected position is start plus rate times elapsed clip time. The recording figures follow from
 * frames of 0.02 seconds, the step that StepSeconds makes.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/util/Debug.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Counts the messages animation events send, and holds what tint and sprite bindings write.
class Receiver : public MonoBehaviour {
  public:
    // Builds an owned string from the view, so the log does not depend on how long the sender's
    // text lives.
    void ReceiveMessage(std::string_view method) override { messages.emplace_back(method); }
    int Count(std::string_view method) const {
        return static_cast<int>(std::count(messages.begin(), messages.end(), method));
    }

    std::vector<std::string> messages;
    float tint = 0.0f;
    std::string sprite;
};

class AnimatorTest : public EngineTest {
  protected:
    // Bindings are registered before a test builds its clip, since SetCurve throws for a property
    // it does not know. The setters use GetComponent's result unchecked, so an object that one of
    // these curves targets must carry a Receiver.
    AnimatorTest() {
        AnimationBindings::RegisterFloat("Receiver.tint", [](GameObject& target, float value) {
            target.GetComponent<Receiver>()->tint = value;
        });
        AnimationBindings::RegisterText("Receiver.sprite",
                                        [](GameObject& target, const std::string& value) {
                                            target.GetComponent<Receiver>()->sprite = value;
                                        });
        object_ = GameObject::Create("Animated");
        receiver_ = object_->AddComponent<Receiver>();
        animator_ = object_->AddComponent<Animator>();
    }

    // A clip moving x from `from` to `to` over `seconds`.
    static std::shared_ptr<AnimationClip> Slide(float from, float to, float seconds,
                                                WrapMode wrap = WrapMode::Once) {
        // The empty path targets the animated object itself. Slide(0, 10, 1) gives x = 5 at 0.5
        // seconds.
        auto clip = std::make_shared<AnimationClip>("slide");
        clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0.0f, from, seconds, to));
        clip->wrapMode = wrap;
        return clip;
    }

    // Tests add their states before this call, and the state added first is the one that starts
    // playing.
    void Use(std::shared_ptr<AnimatorController> controller) {
        animator_->SetRuntimeAnimatorController(std::move(controller));
    }
    float X() const { return object_->transform().localPosition().x; }

    // Plain pointers that the fixture does not delete; they are valid while the engine keeps the
    // object and its components.
    GameObject* object_ = nullptr;
    Receiver* receiver_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, StatesDriveTransformsAtTheAnimatorAndStateSpeeds) {
    auto controller = std::make_shared<AnimatorController>("moves");
    controller->AddState("Slow", Slide(0.0f, 10.0f, 1.0f));
    controller->AddState("Fast", Slide(0.0f, 10.0f, 1.0f), 2.0f);
    Use(controller);
    StepSeconds(0.5);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    animator_->Play("Fast");
    // Play starts the state at its beginning: 0.2 seconds at state speed 2 is 0.4 seconds of a
    // one-second clip, hence x = 4 and normalized time 0.4.
    StepSeconds(0.2);
    EXPECT_NEAR(X(), 4.0f, 1e-3f);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Fast"));
    EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4f);
    // Speed zero and a disabled component must both hold the pose. Neither may let time pile up,
    // or x would have moved on from 4 at the checks below.
    animator_->SetSpeed(0.0f);
    StepSeconds(0.2);
    EXPECT_NEAR(X(), 4.0f, 1e-3f);
    animator_->SetSpeed(1.0f);
    animator_->SetEnabled(false);
    StepSeconds(0.2);
    EXPECT_NEAR(X(), 4.0f, 1e-3f);
    animator_->SetEnabled(true);
    // From 0.4, one second at speed 2 would reach 2.4, well past the end. The held value is the
    // last key itself, so the comparison can be exact.
    StepSeconds(1.0);
    EXPECT_EQ(X(), 10.0f);  // a clip that does not loop holds its end
}

TEST_F(AnimatorTest, CurvesReachDescendantsAndRegisteredProperties) {
    // The curve path "Body" matches this object's name, and it must be a child of the animated
    // object to be found.
    GameObject* body = GameObject::Create("Body");
    body->transform().SetParent(&object_->transform());
    Receiver* bodyReceiver = body->AddComponent<Receiver>();
    auto clip = std::make_shared<AnimationClip>("look");
    clip->SetCurve("Body", "localScale.y", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f));
    clip->SetCurve("Body", "Receiver.tint", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    // Text has nothing to interpolate, so a key holds until the next: at 0.6 seconds the key from
    // 0.5 is in force.
    clip->SetTextCurve("", "Receiver.sprite", {{0.0f, "idle"}, {0.5f, "blink"}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Look", clip);
    Use(controller);
    // At 0.6 the scale is 1 + 0.6 * (3 - 1) = 2.2, and the tint curve equals the time.
    StepSeconds(0.6);
    EXPECT_NEAR(body->transform().localScale().y, 2.2f, 1e-3f);
    EXPECT_NEAR(bodyReceiver->tint, 0.6f, 1e-4f);
    EXPECT_EQ(receiver_->sprite, "blink");
    EXPECT_THROW(clip->SetCurve("", "no.such.property", AnimationCurve()), ArgumentException);
}

TEST_F(AnimatorTest, AnEventFiresOncePerPass) {
    // Event times are in clip seconds, and they are added out of time order on purpose of
    // coverage: the later one comes first.
    auto looped = Slide(0.0f, 1.0f, 1.0f, WrapMode::Loop);
    looped->AddEvent({0.5f, "Halfway"});
    looped->AddEvent({0.0f, "Begin"});
    auto once = Slide(0.0f, 1.0f, 1.0f);
    once->AddEvent({1.0f, "End"});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Loop", looped);
    controller->AddState("Once", once);
    Use(controller);
    // In 3.2 seconds of a one-second loop, Halfway falls at 0.5, 1.5 and 2.5, and Begin at 0, 1, 2
    // and 3. The event at time zero thus counts on the first entry as well as on each wrap.
    StepSeconds(3.2);
    EXPECT_EQ(receiver_->Count("Halfway"), 3);
    EXPECT_EQ(receiver_->Count("Begin"), 4);
    animator_->Play("Once");
    // The clip ends after one second and is then held for another. An event placed exactly on the
    // end must fire, but not again while the end is held.
    StepSeconds(2.0);
    EXPECT_EQ(receiver_->Count("End"), 1);
    // One long frame over several passes still sends each pass's event.
    animator_->Play("Loop");
    receiver_->messages.clear();
    // The frame delta is capped, so the cap is raised above 2.6; otherwise the single long step
    // would be shortened and cover fewer passes. It crosses 0.5, 1.5 and 2.5.
    Time::SetMaximumDeltaTime(10.0f);
    engine_.StepOnce(2.6);
    EXPECT_EQ(receiver_->Count("Halfway"), 3);
}

TEST_F(AnimatorTest, PlaybackFromTheRecordingShowsTheStateItHadThen) {
    // Walk stays within 0 to 10 and Jump within 100 to 200, so x alone tells which state wrote it.
    // Walk moves 1 unit a second and Jump 10.
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Walk", Slide(0.0f, 10.0f, 10.0f));
    controller->AddState("Jump", Slide(100.0f, 200.0f, 10.0f));
    Use(controller);
    // Two seconds make 100 frames, well under the 1000 allowed, so nothing is dropped. The first
    // sample is taken at the end of the first frame, which is why the recording starts at 0.02 and
    // not at 0.
    animator_->StartRecording(1000);
    StepSeconds(1.0);
    animator_->Play("Jump");
    StepSeconds(1.0);
    animator_->StopRecording();
    EXPECT_NEAR(X(), 110.0f, 1e-3f);
    EXPECT_NEAR(animator_->recorderStartTime(), 0.02f, 1e-4f);
    EXPECT_NEAR(animator_->recorderStopTime(), 2.0f, 1e-4f);

    animator_->StartPlayback();
    EXPECT_EQ(animator_->recorderMode(), AnimatorRecorderMode::Playback);
    // Jump began at 1.0, so 1.5 lies half a second into it: 100 + 0.5 * 10 = 105. Setting the time
    // applies the pose at once, without a step.
    animator_->SetPlaybackTime(1.5f);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Jump"));
    EXPECT_NEAR(X(), 105.0f, 1e-3f);
    StepSeconds(0.5);  // playback does not advance by itself
    EXPECT_NEAR(X(), 105.0f, 1e-3f);
    animator_->SetPlaybackTime(0.5f);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Walk"));
    EXPECT_NEAR(X(), 0.5f, 1e-3f);
    // A time before the recording is clamped to its first sample.
    animator_->SetPlaybackTime(-4.0f);
    EXPECT_NEAR(animator_->playbackTime(), 0.02f, 1e-4f);

    // Leaving playback goes on from the frame shown, not from where the live run had stopped: Walk
    // at 0.5 plus half a second gives x = 1, where the live run had reached 110.
    animator_->SetPlaybackTime(0.5f);
    animator_->StopPlayback();
    StepSeconds(0.5);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Walk"));
    EXPECT_NEAR(X(), 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, TheRecordingKeepsOnlyItsLastFrames) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Walk", Slide(0.0f, 10.0f, 10.0f));
    Use(controller);
    // The oldest samples are dropped first. Ten samples ending at 1.0 and spaced 0.02 apart begin
    // at 1.0 - 9 * 0.02 = 0.82.
    animator_->StartRecording(10);
    StepSeconds(1.0);
    EXPECT_NEAR(animator_->recorderStartTime(), 0.82f, 1e-4f);
    EXPECT_NEAR(animator_->recorderStopTime(), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, WithoutARecordingThereIsNoPlayback) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Walk", Slide(0.0f, 10.0f, 10.0f));
    Use(controller);
    animator_->StartRecording(100);
    // No frame ran in between, so the recording holds no sample, and a negative start time reports
    // that. StartPlayback then warns and leaves the mode as it was.
    animator_->StopRecording();
    EXPECT_LT(animator_->recorderStartTime(), 0.0f);
    LogCapture log;
    animator_->StartPlayback();
    EXPECT_EQ(animator_->recorderMode(), AnimatorRecorderMode::Offline);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no recording"));
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndTriggersAreConsumed) {
    auto controller = std::make_shared<AnimatorController>();
    const int idle = controller->AddState("Idle", Slide(0.0f, 0.0f, 1.0f));
    const int run = controller->AddState("Run", Slide(0.0f, 0.0f, 1.0f, WrapMode::Loop));
    const int hit = controller->AddState("Hit", Slide(0.0f, 0.0f, 0.5f));
    controller->AddParameter("speed", AnimatorControllerParameterType::Float);
    controller->AddParameter("hurt", AnimatorControllerParameterType::Trigger);
    controller->AddParameter("lives", AnimatorControllerParameterType::Int);
    // Source -1 is not tied to one state; below, Hit is entered from Run through it. The
    // transition out of Hit has no condition and waits for the exit time, 1.0 being the full
    // length of the clip.
    controller->AddTransition({idle, run, {{AnimatorConditionMode::Greater, "speed", 0.1f}}});
    controller->AddTransition({-1, hit, {{AnimatorConditionMode::If, "hurt", 0.0f}}});
    controller->AddTransition({hit, idle, {}, true, 1.0f});
    // If tests a truth value, so pairing it with a float parameter is refused when the transition
    // is added, not while playing.
    EXPECT_THROW(controller->AddTransition({idle, run, {{AnimatorConditionMode::If, "speed"}}}),
                 ArgumentException);
    Use(controller);
    EXPECT_EQ(animator_->parameters().size(), 3u);

    StepFrames(1);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Idle"));
    // Setting a parameter changes no state by itself. The transition is evaluated in the next
    // frame, where 1.0 exceeds the threshold of 0.1.
    animator_->SetFloat("speed", 1.0f);
    StepFrames(1);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Run"));
    animator_->SetTrigger("hurt");
    StepFrames(1);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Hit"));
    StepFrames(1);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Hit"));  // consumed
    // Speed goes back to zero first, or Idle would pass straight on to Run. The 0.6 seconds
    // outlast the 0.5-second Hit clip, so its exit transition is taken.
    animator_->SetFloat("speed", 0.0f);
    StepSeconds(0.6);
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Idle"));

    animator_->SetInteger("lives", 3);
    // A hashed name addresses the same parameter as the name itself.
    EXPECT_EQ(animator_->GetInteger(Animator::StringToHash("lives")), 3);
    LogCapture log;
    // Reading with the wrong type and reading an unknown name both return the type's zero value
    // and log one warning each, two in total.
    EXPECT_EQ(animator_->GetBool("lives"), false);
    EXPECT_EQ(animator_->GetFloat("missing"), 0.0f);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

TEST_F(AnimatorTest, LegacyAnimationStatesHaveTheirOwnSpeedAndTime) {
    // The animator gets no controller here, so x is written by this component alone.
    Animation* animation = object_->AddComponent<Animation>();
    animation->AddClip(Slide(0.0f, 10.0f, 1.0f), "slide");
    animation->AddClip(Slide(0.0f, -10.0f, 1.0f, WrapMode::Loop), "back");
    ASSERT_TRUE(animation->Play("slide"));
    (*animation)["slide"]->speed = 0.5f;
    // Half speed turns one second into 0.5 seconds of clip time, so x = 5.
    StepSeconds(1.0);
    EXPECT_NEAR((*animation)["slide"]->time, 0.5, 1e-6);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    (*animation)["slide"]->speed = -1.0f;
    // Speed -1 runs time backwards: 0.5 - 0.2 = 0.3, so x = 3. Another 0.4 seconds would put it
    // below zero, which ends a clip that does not loop.
    StepSeconds(0.2);
    EXPECT_NEAR(X(), 3.0f, 1e-3f);
    StepSeconds(0.4);
    EXPECT_FALSE(animation->IsPlaying("slide"));  // ran back past its start
    EXPECT_FALSE(animation->Play("none"));
    animation->Play("back");
    // The loop wraps 1.2 to 0.2, and 0.2 * -10 = -2.
    StepSeconds(1.2);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_NEAR(X(), -2.0f, 1e-3f);
    // States keep the order in which clips were added, whichever played last.
    EXPECT_EQ(animation->states().front().name, "slide");
}

}  // namespace
}  // namespace engine
