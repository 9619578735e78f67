#pragma once

#include <functional>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "timecontrol/components/ParticleTimelineInterface.h"
#include "timecontrol/timeline/ComponentTimeline.h"

namespace timecontrol {

enum class ParticleState { Playing = 0, Paused = 1, Stopping = 2, Stopped = 3 };

// Played and EmissionOn switch emission on during a replay, the other two switch it off.
enum class EmissionEventKind { EmissionOn = 0, EmissionOff = 1, Played = 2, StoppedEmitting = 3 };

struct StateEvent {
    ParticleState state;
    float time;  // the owning timeline's own time
};

struct EmissionEvent {
    EmissionEventKind kind;
    float time;  // the simulated particle time
};

// Keeps a particle system of a rewindable timeline in the timeline's time by re-simulating it
// every frame from a restart with a fixed seed: the particle time follows the timeline's delta,
// so a rewind shows the particles as they were. Play, pause, stop and emission changes are
// recorded and replayed, and undone when time runs back past them.
class ParticleSystemTimeline : public ComponentTimeline<engine::ParticleSystem>,
                               public ParticleTimelineInterface {
  public:
    ParticleSystemTimeline(Timeline* timeline, engine::ParticleSystem* system)
        : ComponentTimeline(timeline, system) {}

    void CopyProperties(engine::ParticleSystem* system) override;
    void Update() override;

    float GetPlaybackSpeed() const override { return playbackSpeed_; }
    void SetPlaybackSpeed(float speed) override { playbackSpeed_ = speed; }
    // The time since the last play, within the cycle; setting it re-simulates to it next frame.
    float GetTime() const override;
    void SetTime(float time) override { replayTime_ = playStartTime_ + time; }
    bool GetEnableEmission() const override { return enableEmission_; }
    void SetEnableEmission(bool enabled) override;
    bool IsPlaying() const override {
        return state_ == ParticleState::Playing || state_ == ParticleState::Stopping;
    }
    bool IsPaused() const override { return state_ == ParticleState::Paused; }
    bool IsStopped() const override { return state_ == ParticleState::Stopped; }
    // Play, Pause and Stop need time running forward: otherwise they warn and do nothing.
    void Play(bool withChildren) override;
    void Pause(bool withChildren) override;
    void Stop(bool withChildren) override;
    bool IsAlive(bool withChildren) const override;

    ParticleState GetState() const noexcept { return state_; }
    float GetSimulatedTime() const noexcept { return simulatedTime_; }
    float GetReplayTime() const noexcept { return replayTime_; }
    const std::vector<StateEvent>& GetStateEvents() const noexcept { return stateEvents_; }
    const std::vector<EmissionEvent>& GetEmissionEvents() const noexcept { return emissionEvents_; }

  private:
    // Enter the state, recorded at the timeline's time; raises TimeControlException unless
    // time runs forward.
    void SetState(ParticleState state);
    void RecordState(ParticleState state);
    // Return whether time runs forward; otherwise warn or raise, naming what was asked.
    bool CheckForward(const char* name, bool isProperty, bool raise) const;
    void Replay(engine::ParticleSystem& system);
    void ForEachChild(const std::function<void(ParticleTimelineInterface&)>& onTimeline,
                      const std::function<void(engine::ParticleSystem&)>& onSystem) const;

    float simulatedTime_ = 0.0f;
    float replayTime_ = 0.0f;
    // Particle time at which the replay begins: replayTime_ counts from here, so a looping
    // system's replay wraps while its recorded events keep their particle times.
    float replayBase_ = 0.0f;
    float playStartTime_ = 0.0f;
    float playbackSpeed_ = 1.0f;
    std::vector<StateEvent> stateEvents_;
    ParticleState initialState_ = ParticleState::Playing;
    std::vector<EmissionEvent> emissionEvents_;
    bool initialEmission_ = true;
    ParticleState state_ = ParticleState::Playing;
    bool enableEmission_ = true;
};

}  // namespace timecontrol
