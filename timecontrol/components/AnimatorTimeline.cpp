/*
 * Drives an animator from its timeline's scale in two ways. AdjustProperties sets the speed for
 * forward time, while Update compares the previous and current scale and switches a rewindable
 * animator between recording and playback. Recording has to be running before time turns back, so
 * it starts with the component and again after a rewind.
 */
#include "timecontrol/components/AnimatorTimeline.h"

#include <algorithm>

#include "engine/anim/AnimatorRecorder.h"
#include "engine/util/Debug.h"

namespace timecontrol {

int AnimatorTimeline::RecordingFrames(float recordingDuration) {
    // Clamped before the conversion: a huge or NaN duration must not reach the int cast.
    const float frames = recordingDuration * 60.0f;
    // Negated so that NaN, which fails the comparison, also gives 1 frame; 0.5 seconds gives 30.
    if (!(frames >= 1.0f)) return 1;
    if (frames >= static_cast<float>(engine::AnimatorRecorder::kMaxFrames))
        return engine::AnimatorRecorder::kMaxFrames;
    return static_cast<int>(frames);
}

void AnimatorTimeline::SetSpeed(float speed) {
    speed_ = speed;
    AdjustProperties();
}

void AnimatorTimeline::OnStartOrReEnable() {
    if (!timeline().GetRewindable()) return;
    component().StartRecording(RecordingFrames());
}

void AnimatorTimeline::OnDisable() {
    if (!timeline().GetRewindable()) return;
    component().StopRecording();
}

void AnimatorTimeline::Update() {
    const Timeline& owner = timeline();
    if (!owner.GetRewindable()) return;
    engine::Animator& animator = component();
    const float previous = owner.GetPreviousTimeScale();
    const float current = owner.GetTimeScale();
    const bool playing = animator.recorderMode() == engine::AnimatorRecorderMode::Playback;
    if (previous >= 0.0f && current < 0.0f) {
        animator.StopRecording();
        if (animator.recorderStartTime() < 0.0f) {
            engine::Debug::LogWarning("Animator '" + animator.name() +
                                      "' recorded nothing and cannot rewind");
            return;
        }
        animator.StartPlayback();
        // Playback opens at the newest recorded moment, where the forward motion ended.
        animator.SetPlaybackTime(animator.recorderStopTime());
    } else if (current > 0.0f && playing) {
        // Forward again: the rewound history is gone, recording starts afresh from here.
        animator.StopPlayback();
        animator.StartRecording(RecordingFrames());
    } else if (current < 0.0f && playing) {
        // The clamp holds the oldest recorded moment once the history runs out: start 2, playback
        // 2.1 and a delta of -0.25 give 2.
        animator.SetPlaybackTime(
            std::max(animator.recorderStartTime(), animator.playbackTime() + owner.GetDeltaTime()));
    }
}

void AnimatorTimeline::CopyProperties(engine::Animator* animator) {
    speed_ = animator->speed();
}

void AnimatorTimeline::AdjustProperties(float timeScale) {
    // A base of 1.5 at scale 2 gives 3; at -1 the speed is 0, as Update moves the playback time
    // itself.
    component().SetSpeed(timeScale > 0.0f ? speed_ * timeScale : 0.0f);
}

}  // namespace timecontrol
