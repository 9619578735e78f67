#pragma once

#include "engine/audio/AudioSource.h"
#include "timecontrol/timeline/ComponentTimeline.h"

namespace timecontrol {

// Plays an audio source at its own pitch times the timeline's scale: a stopped timeline holds
// the sound, a rewinding one plays it backwards.
class AudioSourceTimeline : public ComponentTimeline<engine::AudioSource> {
  public:
    AudioSourceTimeline(Timeline* timeline, engine::AudioSource* source)
        : ComponentTimeline(timeline, source) {}

    float GetPitch() const noexcept { return pitch_; }
    // Set the unscaled pitch and rescale the source at once; non-finite raises
    // ArgumentException and keeps the old pitch.
    void SetPitch(float pitch);

    void CopyProperties(engine::AudioSource* source) override;
    void AdjustProperties(float timeScale) override;
    using ComponentTimeline::AdjustProperties;

  private:
    float pitch_ = 1.0f;
};

}  // namespace timecontrol
