#pragma once

#include "engine/anim/Animator.h"
#include "timecontrol/timeline/ComponentTimeline.h"

namespace timecontrol {

// Runs an animator at its own speed times the timeline's scale while time runs forwards, and
// freezes it otherwise. A rewindable timeline also keeps the animator recording while time runs
// forwards and plays the recording back while it runs backwards.
class AnimatorTimeline : public ComponentTimeline<engine::Animator> {
  public:
    AnimatorTimeline(Timeline* timeline, engine::Animator* animator)
        : ComponentTimeline(timeline, animator) {}

    // Return the frames of history the animator records for a recording duration: 60 per
    // second, 1 to 10000 (about 167 s).
    static int RecordingFrames(float recordingDuration);
    // Return the frames for the owning timeline's recording duration.
    int RecordingFrames() const { return RecordingFrames(timeline().GetRecordingDuration()); }

    float GetSpeed() const noexcept { return speed_; }
    // Set the unscaled speed and rescale the animator at once.
    void SetSpeed(float speed);

    void OnStartOrReEnable() override;
    // Switch between recording and playback as time turns, and move playback back in time.
    void Update() override;
    void OnDisable() override;
    void CopyProperties(engine::Animator* animator) override;
    void AdjustProperties(float timeScale) override;
    using ComponentTimeline::AdjustProperties;

  private:
    float speed_ = 1.0f;
};

}  // namespace timecontrol
