/*
 * Keeps the unscaled pitch apart from the source's, so each rescale starts from the base instead
 * of compounding: a base of 1.2 at scale 0.5 plays at 0.6 and returns to 1.2 at scale 1.
 */
#include "timecontrol/components/AudioSourceTimeline.h"

#include <cmath>
#include <string>

#include "engine/util/Exceptions.h"

namespace timecontrol {

void AudioSourceTimeline::SetPitch(float pitch) {
    // A non-finite base would make every later rescale throw.
    if (!std::isfinite(pitch)) {
        throw engine::ArgumentException("AudioSourceTimeline: the pitch must be finite, not " +
                                        std::to_string(pitch));
    }
    pitch_ = pitch;
    AdjustProperties();
}

void AudioSourceTimeline::CopyProperties(engine::AudioSource* source) {
    pitch_ = source->pitch();
}

void AudioSourceTimeline::AdjustProperties(float timeScale) {
    component().SetPitch(pitch_ * timeScale);
}

}  // namespace timecontrol
