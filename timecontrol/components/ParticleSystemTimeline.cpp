/*
 * Makes a particle system rewindable by rebuilding it from the start on every Update. Play, Pause,
 * Stop and SetEnableEmission log events and set state; Update undoes logged events while time runs
 * backwards, restarts the system, lets Replay simulate up to the replay time and then advances the
 * particle time for the next frame. State events carry the timeline's time and emission events
 * carry particle time, so times from the two lists must not be compared.
 */
#include "timecontrol/components/ParticleSystemTimeline.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/util/Debug.h"
#include "engine/util/Random.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/clocks/Timekeeper.h"

namespace timecontrol {
namespace {

bool SwitchesOn(EmissionEventKind kind) {
    return kind == EmissionEventKind::EmissionOn || kind == EmissionEventKind::Played;
}

}  // namespace

void ParticleSystemTimeline::CopyProperties(engine::ParticleSystem* system) {
    playbackSpeed_ = system->main().simulationSpeed;
    // Recorded without the forward-time check: the timeline may be built while time is stopped
    // or reversed, and the state at creation is no change made by anyone.
    const ParticleState initial =
        system->main().playOnAwake ? ParticleState::Playing : ParticleState::Stopped;
    RecordState(initial);
    initialState_ = initial;
    // The initial value is kept apart because each replay starts from it, while enableEmission_
    // follows later changes.
    enableEmission_ = initialEmission_ = system->emission().enabled;
    replayTime_ = playStartTime_;
    if (system->useAutoRandomSeed()) {
        // Every replay from a restart must draw the same particles.
        if (system->isPlaying()) system->Pause(true);
        // The engine does not support changing the seed while a system plays, hence the pause
        // first.
        system->SetUseAutoRandomSeed(false);
        system->SetRandomSeed(static_cast<std::uint32_t>(engine::Random::Range(1, 2147483647)));
    }
}

float ParticleSystemTimeline::GetTime() const {
    // Replay time 7 with a play start of 1 and a duration of 4 gives 2.
    return std::fmod(replayTime_ - playStartTime_, component().main().duration);
}

void ParticleSystemTimeline::SetEnableEmission(bool enabled) {
    if (!CheckForward("enableEmission", true, false)) return;
    // Only a real change is logged; setting the same value again adds no event.
    if (enableEmission_ && !enabled) {
        emissionEvents_.push_back({EmissionEventKind::EmissionOff, simulatedTime_});
    } else if (!enableEmission_ && enabled) {
        emissionEvents_.push_back({EmissionEventKind::EmissionOn, simulatedTime_});
    }
    enableEmission_ = enabled;
}

void ParticleSystemTimeline::Play(bool withChildren) {
    if (!CheckForward("Play", false, false)) return;
    // Resuming from a pause logs no event and keeps the start time, so playback goes on where it
    // was held.
    if (state_ != ParticleState::Paused) {
        emissionEvents_.push_back({EmissionEventKind::Played, simulatedTime_});
        playStartTime_ = replayTime_;
    }
    SetState(ParticleState::Playing);
    if (withChildren) {
        // Children get false because ForEachChild already walks them; true would make each one
        // repeat the walk below itself.
        ForEachChild([](ParticleTimelineInterface& child) { child.Play(false); },
                     [](engine::ParticleSystem& child) { child.Play(false); });
    }
}

void ParticleSystemTimeline::Pause(bool withChildren) {
    if (!CheckForward("Pause", false, false)) return;
    SetState(ParticleState::Paused);
    if (withChildren) {
        ForEachChild([](ParticleTimelineInterface& child) { child.Pause(false); },
                     [](engine::ParticleSystem& child) { child.Pause(false); });
    }
}

void ParticleSystemTimeline::Stop(bool withChildren) {
    if (!CheckForward("Stop", false, false)) return;
    SetState(ParticleState::Stopping);
    emissionEvents_.push_back({EmissionEventKind::StoppedEmitting, simulatedTime_});
    if (withChildren) {
        ForEachChild([](ParticleTimelineInterface& child) { child.Stop(false); },
                     [](engine::ParticleSystem& child) { child.Stop(false); });
    }
}

bool ParticleSystemTimeline::IsAlive(bool withChildren) const {
    if (state_ == ParticleState::Stopped) return false;
    if (!withChildren) return true;
    bool alive = true;
    ForEachChild(
        [&alive](ParticleTimelineInterface& child) { alive = alive && child.IsAlive(false); },
        [&alive](engine::ParticleSystem& child) { alive = alive && child.IsAlive(false); });
    return alive;
}

void ParticleSystemTimeline::ForEachChild(
    const std::function<void(ParticleTimelineInterface&)>& onTimeline,
    const std::function<void(engine::ParticleSystem&)>& onSystem) const {
    const engine::ParticleSystem* own = GetComponent();
    for (engine::ParticleSystem* child :
         timeline().gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
        if (child == own) continue;
        const auto* childTimeline = child->gameObject().GetComponent<Timeline>();
        ParticleTimelineInterface* kept =
            childTimeline != nullptr ? childTimeline->GetParticleSystem() : nullptr;
        if (kept != nullptr) {
            onTimeline(*kept);
        } else {
            onSystem(*child);
        }
    }
}

void ParticleSystemTimeline::RecordState(ParticleState state) {
    if (state == state_) return;
    stateEvents_.push_back({state, timeline().GetTime()});
    state_ = state;
}

void ParticleSystemTimeline::SetState(ParticleState state) {
    // Throws unless time runs forwards, so callers test the scale first.
    CheckForward("state", true, true);
    RecordState(state);
}

bool ParticleSystemTimeline::CheckForward(const char* name, bool isProperty, bool raise) const {
    // Changes are accepted in forward time only, which keeps both event lists ordered by time
    // while Update removes entries from their ends.
    if (timeline().GetTimeScale() > 0.0f) return true;
    const std::string what = std::string(isProperty ? "property '" : "operation '") + name +
                             "' of a particle system timeline";
    if (raise) {
        throw TimeControlException("Cannot change the " + what +
                                   " while time is stopped or running backwards");
    }
    engine::Debug::LogWarning("Ignored the " + what + ": time is stopped or running backwards");
    return false;
}

void ParticleSystemTimeline::Update() {
    Timeline& owner = timeline();
    engine::ParticleSystem& system = component();
    const float timeScale = owner.GetTimeScale();
    if (timeScale < 0.0f) {
        // One state change is undone per frame.
        if (!stateEvents_.empty() && stateEvents_.back().time >= owner.GetTime()) {
            stateEvents_.pop_back();
            // With Playing logged at 0 and Paused at 3, rewinding to 2.9 drops Paused and brings
            // back Playing. state_ is set directly because SetState throws at a negative scale.
            state_ = stateEvents_.empty() ? initialState_ : stateEvents_.back().state;
        }
        // Events later than the particle time are dropped, so new ones can be appended in order
        // when time runs forwards again.
        while (!emissionEvents_.empty() && emissionEvents_.back().time > simulatedTime_)
            emissionEvents_.pop_back();
    }
    system.Simulate(0.0f, true, true);
    if (replayTime_ > 0.0f) {
        Replay(system);
        // A stopping system counts as stopped once its last particle is gone; the scale test keeps
        // SetState from throwing.
        if (state_ == ParticleState::Stopping && system.particleCount() == 0 && timeScale > 0.0f)
            SetState(ParticleState::Stopped);
    }
    if (!IsPlaying()) return;
    simulatedTime_ += owner.GetDeltaTime() * playbackSpeed_;
    const engine::ParticleMainModule& main = system.main();
    if (timeScale > 0.0f && state_ == ParticleState::Playing && !main.loop &&
        simulatedTime_ >= main.duration) {
        SetState(ParticleState::Stopping);
    }
    const int loops = Timekeeper::Instance()->GetParticleLoopLimit();
    if (loops <= 0 || state_ == ParticleState::Stopping) {
        replayTime_ = simulatedTime_;
    } else {
        // Bounds the cost of a replay: a limit of 10 and a duration of 5 turn a particle time of
        // 62 into 12, and the base below becomes 50.
        replayTime_ = std::fmod(simulatedTime_, static_cast<float>(loops) * main.duration);
    }
    replayBase_ = simulatedTime_ - replayTime_;
}

// The replay runs to the replay time and no further: a later event is not replayed. Events
// are kept in particle time, so they are replayed relative to the replay's base; those before
// it only decide the emission the replay starts with.
void ParticleSystemTimeline::Replay(engine::ParticleSystem& system) {
    bool emitting = initialEmission_;
    std::size_t next = 0;
    // With a base of 50, events Off at 20, On at 40 and Off at 53 start the replay emitting, since
    // On is the last one up to the base.
    for (; next < emissionEvents_.size() && emissionEvents_[next].time <= replayBase_; ++next)
        emitting = SwitchesOn(emissionEvents_[next].kind);
    system.emission().enabled = emitting;
    float simulated = 0.0f;
    for (; next < emissionEvents_.size(); ++next) {
        const float at = emissionEvents_[next].time - replayBase_;
        if (at > replayTime_) break;
        // The stretch before the event runs under the old emission, so the switch has to come
        // after it. With a base of 50, an event at 53 and a replay time of 12, this simulates 3
        // seconds and the last call adds the remaining 9.
        system.Simulate(at - simulated, true, false);
        system.emission().enabled = SwitchesOn(emissionEvents_[next].kind);
        simulated = at;
    }
    system.Simulate(replayTime_ - simulated, true, false);
}

}  // namespace timecontrol
