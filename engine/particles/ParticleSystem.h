#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/particles/Gradient.h"
#include "engine/particles/Particle.h"
#include "engine/util/Random.h"

namespace engine {

// A value drawn between two constants for each particle (equal constants: a constant).
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float constant) : min(constant), max(constant) {}  // NOLINT(google-explicit-constructor)
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// Where particles live: moving with the system's transform, or left where they were born.
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
// What Stop does with the particles alive.
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// Emits and moves particles, drawn as camera-facing quads by the ParticleSystemRenderer added
// with it. The simulation runs in fixed ticks of 1/100 s on a grid of the system's own time,
// from a seed, so the same seed and the same total time give the same particles however the
// time was cut into steps (a rewind re-simulates from a restart and gets the same picture).
class ParticleSystem : public MonoBehaviour {
  public:
    static constexpr double kTick = 0.01;
    // A bound for outside data (saved effects): more particles than this is a mistake.
    static constexpr int kMaxParticlesLimit = 100000;

    struct Burst {
        float time = 0.0f;
        int count = 0;
    };

    // Main settings.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float simulationSpeed = 1.0f;
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    MinMax startRotation{0.0f};  // degrees
    Color startColor = Color::white;
    float gravityModifier = 0.0f;  // times the world's gravity (9.81 m/s2 in world units)
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    // Emission directions spread over this angle (degrees) around the local up axis, in the
    // xy plane; 360 emits all around.
    float shapeAngle = 360.0f;
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    // Colour over lifetime, applied over the start colour while enabled.
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    // Speed limit while enabled: a faster particle is slowed by dampen of its excess each tick.
    bool limitVelocityEnabled = false;
    float speedLimit = 1.0f;
    float dampen = 1.0f;

    int maxParticles() const noexcept { return maxParticles_; }
    // Counts outside 0..100000 raise ArgumentOutOfRangeException.
    void SetMaxParticles(int count);

    // Playback (each with a flag to do the same to the particle systems below this one).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Return whether it is emitting or holds particles (and so do the children, with the flag).
    bool IsAlive(bool withChildren = true) const;
    // Emit count particles at once.
    void Emit(int count);
    // Advance by t seconds (restart: empty and rewind first); leaves the system paused.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isPlaying() const noexcept { return state_ == State::Playing; }
    bool isPaused() const noexcept { return state_ == State::Paused; }
    bool isStopped() const noexcept { return state_ == State::Stopped; }
    bool isEmitting() const;
    // Seconds into the current cycle.
    float time() const;
    void SetTime(float seconds);
    int particleCount() const noexcept { return static_cast<int>(particles_.size()); }
    // Copy the live particles out (return how many), or replace them.
    int GetParticles(std::vector<Particle>& out) const;
    void SetParticles(std::span<const Particle> particles);
    const std::vector<Particle>& particles() const noexcept { return particles_; }
    // The colour a particle shows now.
    Color32 CurrentColor(const Particle& particle) const;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    enum class State { Playing, Paused, Stopped };

    void Restart();
    void Advance(double seconds);
    void RunTick();
    void SpawnOne();
    float Draw(const MinMax& range);
    std::vector<ParticleSystem*> Children() const;

    State state_ = State::Stopped;
    bool emitting_ = false;
    int maxParticles_ = 1000;
    double elapsed_ = 0.0;   // system time since the last restart
    long long ticks_ = 0;    // ticks run since the last restart
    double emitDebt_ = 0.0;  // fractional particles owed by the rate
    std::vector<Particle> particles_;
    Random random_{1};
    std::uint32_t usedSeed_ = 0;
};

}  // namespace engine
