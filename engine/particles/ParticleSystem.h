#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleModules.h"
#include "engine/util/Random.h"

namespace engine {

// A particle emitter and its live particles. The simulation is deterministic for a random seed
// and does not depend on how time is cut into steps: simulating t seconds in one call gives the
// particles that stepping frame by frame to t gives, so a rewind can re-simulate from a
// restart. The ParticleDriver advances playing systems on active objects once per frame by the
// scaled frame time; drawing reads particles().
//
// Operations taking withChildren also act on every particle system below the object (active
// objects only). Play on awake takes effect at the first frame step or the first operation, so
// settings made right after AddComponent count.
class ParticleSystem : public Component {
  public:
    // More particles than this are never kept, whatever maxParticles says.
    static constexpr int kMaxParticlesLimit = 100000;

    ParticleSystem() = default;

    // Settings.
    ParticleMainModule& main() noexcept { return main_; }
    const ParticleMainModule& main() const noexcept { return main_; }
    ParticleEmissionModule& emission() noexcept { return emission_; }
    const ParticleEmissionModule& emission() const noexcept { return emission_; }
    ParticleShapeModule& shape() noexcept { return shape_; }
    const ParticleShapeModule& shape() const noexcept { return shape_; }
    ParticleColorOverLifetimeModule& colorOverLifetime() noexcept { return colorOverLifetime_; }
    const ParticleColorOverLifetimeModule& colorOverLifetime() const noexcept {
        return colorOverLifetime_;
    }
    ParticleLimitVelocityModule& limitVelocityOverLifetime() noexcept { return limitVelocity_; }
    const ParticleLimitVelocityModule& limitVelocityOverLifetime() const noexcept {
        return limitVelocity_;
    }

    // Seed. With the automatic seed on, each start from the beginning draws a new seed from the
    // engine's shared generator (itself seeded by --seed); otherwise randomSeed is used. A seed
    // set after the system has begun takes effect at its next start or restart.
    bool useAutoRandomSeed() const noexcept { return useAutoRandomSeed_; }
    void SetUseAutoRandomSeed(bool value) noexcept { useAutoRandomSeed_ = value; }
    std::uint32_t randomSeed() const noexcept { return randomSeed_; }
    void SetRandomSeed(std::uint32_t seed) noexcept { randomSeed_ = seed; }

    // Playback.
    // Start emitting: from the beginning when stopped (or when only finishing its particles),
    // resuming when paused.
    void Play(bool withChildren = true);
    // Hold everything as it is until Play or Simulate.
    void Pause(bool withChildren = true);
    // Stop emitting; the live particles run out their lives, then the system is stopped.
    void Stop(bool withChildren = true);
    // Remove every live particle.
    void Clear(bool withChildren = true);
    // Return whether the system has live particles or will emit more (any of the children
    // with withChildren).
    bool IsAlive(bool withChildren = true) const;
    // Emit count particles now (nothing for count <= 0). A paused system plays on; a stopped
    // one runs the new particles out without emitting more.
    void Emit(int count);
    // Advance by t seconds at once (negative t: none), from the beginning when restart, and
    // leave the system paused (stopped when it has finished). Non-finite t raises
    // ArgumentException.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    // Advance by a frame's scaled time times the simulation speed when playing; the driver
    // calls this once per frame.
    void Advance(float deltaTime);

    // State.
    bool isPlaying() const noexcept;
    bool isPaused() const noexcept { return state_ == State::Paused; }
    bool isStopped() const noexcept { return !isPlaying() && state_ == State::Stopped; }
    bool isEmitting() const noexcept { return isPlaying() && emitting_; }
    // Return the playback time within the cycle, in seconds.
    float time() const noexcept { return static_cast<float>(cycleTicks_) * kTickSeconds; }
    // Set the playback time (wrapped into the cycle when looping, else held at its end).
    void SetTime(float seconds);
    int particleCount() const noexcept { return static_cast<int>(particles_.size()); }

    // Particles.
    // Return the live particles in emission order, for drawing.
    std::span<const Particle> particles() const noexcept { return particles_; }
    // Copy the live particles into out (as many as fit); return how many were copied.
    int GetParticles(std::span<Particle> out) const;
    // Replace the live particles by these (at most the particle limit; ones without remaining
    // lifetime are dropped at the next step).
    void SetParticles(std::span<const Particle> particles);

    void Awake() override;

  private:
    enum class State : std::uint8_t { Stopped, Playing, Paused };

    // Time runs in whole microseconds, and long advances in pieces ending on fixed multiples
    // from the start: any way of cutting the same time then does the same arithmetic.
    static constexpr float kTickSeconds = 1e-6f;
    static constexpr std::int64_t kPieceTicks = 20000;

    // Particles due in one stretch of the cycle: count of them, offset seconds into it.
    struct PendingEmission {
        double offset;
        int count;
    };

    std::vector<ParticleSystem*> Targets(bool withChildren);
    void ResolvePlayOnAwake();
    void StartOver();
    void EnsureSeeded();
    void AdvanceTicks(std::int64_t ticks);
    void StepPiece(std::int64_t ticks);
    void EmitOverCycle(std::int64_t ticks);
    void EmitOne(double ageSeconds);
    void UpdateParticles(double dt);
    void FinishIfDone();
    std::int64_t DurationTicks() const;
    int Capacity() const;
    Vector3 Gravity() const;
    void ApplyLimit(Vector3& velocity, double dt) const;

    ParticleMainModule main_;
    ParticleEmissionModule emission_;
    ParticleShapeModule shape_;
    ParticleColorOverLifetimeModule colorOverLifetime_;
    ParticleLimitVelocityModule limitVelocity_;

    std::vector<Particle> particles_;
    std::vector<PendingEmission> pending_;
    std::optional<Random> random_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    bool playOnAwakePending_ = false;
    bool needsSeed_ = true;
    bool useAutoRandomSeed_ = true;
    std::uint32_t randomSeed_ = 0;
    std::int64_t cycleTicks_ = 0;   // playback time within the cycle
    std::int64_t startTicks_ = 0;   // time since the last start, for the piece boundaries
    double emitAccumulator_ = 0.0;  // fraction of the next rate-emitted particle
    double frameCarry_ = 0.0;       // frame time below a tick, kept for the next frame
    // Per step: gravity in simulation space and the transform for world-space emission.
    Vector3 stepGravity_;
};

}  // namespace engine
