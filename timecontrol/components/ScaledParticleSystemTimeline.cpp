/*
 * Writes the particle system's simulation speed as a stored base speed times the time scale, so a
 * base of 2 at scale 0.5 simulates at 1.
 */
#include "timecontrol/components/ScaledParticleSystemTimeline.h"

#include "engine/util/Debug.h"

namespace timecontrol {

void ScaledParticleSystemTimeline::CopyProperties(engine::ParticleSystem* system) {
    playbackSpeed_ = system->main().simulationSpeed;
}

void ScaledParticleSystemTimeline::AdjustProperties(float timeScale) {
    if (timeScale < 0.0f && !warnedRewind_) {
        engine::Debug::LogWarning("Particle system on '" + timeline().name() +
                                  "' cannot run backwards: its timeline is not rewindable");
        // Stays set for the life of the timeline, so later negative scales pass without another
        // warning.
        warnedRewind_ = true;
    }
    component().main().simulationSpeed = playbackSpeed_ * timeScale;
}

void ScaledParticleSystemTimeline::SetPlaybackSpeed(float speed) {
    playbackSpeed_ = speed;
    AdjustProperties();
}

}  // namespace timecontrol
