#pragma once

#include "engine/particles/ParticleSystem.h"
#include "timecontrol/components/ParticleTimelineInterface.h"
#include "timecontrol/timeline/ComponentTimeline.h"

namespace timecontrol {

// Keeps a particle system of a timeline that cannot rewind in time by scaling its simulation
// speed; everything else goes to the engine.
class ScaledParticleSystemTimeline : public ComponentTimeline<engine::ParticleSystem>,
                                     public ParticleTimelineInterface {
  public:
    ScaledParticleSystemTimeline(Timeline* timeline, engine::ParticleSystem* system)
        : ComponentTimeline(timeline, system) {}

    void CopyProperties(engine::ParticleSystem* system) override;
    // A negative scale is passed on as it is, with one warning: the engine cannot run back.
    void AdjustProperties(float timeScale) override;
    using ComponentTimeline::AdjustProperties;

    float GetPlaybackSpeed() const override { return playbackSpeed_; }
    void SetPlaybackSpeed(float speed) override;
    float GetTime() const override { return component().time(); }
    void SetTime(float time) override { component().SetTime(time); }
    bool GetEnableEmission() const override { return component().emission().enabled; }
    void SetEnableEmission(bool enabled) override { component().emission().enabled = enabled; }
    bool IsPlaying() const override { return component().isPlaying(); }
    bool IsPaused() const override { return component().isPaused(); }
    bool IsStopped() const override { return component().isStopped(); }
    void Play(bool withChildren) override { component().Play(withChildren); }
    void Pause(bool withChildren) override { component().Pause(withChildren); }
    void Stop(bool withChildren) override { component().Stop(withChildren); }
    bool IsAlive(bool withChildren) const override { return component().IsAlive(withChildren); }

  private:
    bool warnedRewind_ = false;
    float playbackSpeed_ = 1.0f;
};

}  // namespace timecontrol
