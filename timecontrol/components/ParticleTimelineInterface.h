#pragma once

namespace timecontrol {

// What a timeline offers over its object's particle system, whichever way it keeps it in time.
// Play, Pause and Stop stand in for the engine's: a rewindable system is restarted and
// re-simulated by its timeline every frame, so the engine's own state would not last.
class ParticleTimelineInterface {
  public:
    virtual ~ParticleTimelineInterface() = default;

    // The base simulation speed, before the time scale.
    virtual float GetPlaybackSpeed() const = 0;
    virtual void SetPlaybackSpeed(float speed) = 0;
    // The playback time of the system, in seconds.
    virtual float GetTime() const = 0;
    virtual void SetTime(float time) = 0;
    virtual bool GetEnableEmission() const = 0;
    virtual void SetEnableEmission(bool enabled) = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsStopped() const = 0;
    virtual void Play(bool withChildren) = 0;
    virtual void Pause(bool withChildren) = 0;
    virtual void Stop(bool withChildren) = 0;
    virtual bool IsAlive(bool withChildren) const = 0;
};

}  // namespace timecontrol
