/*
 * Runs a particle system in whole microsecond ticks: playback calls switch between Stopped,
 * Playing and Paused, and Advance or Simulate turn seconds into ticks that AdvanceTicks cuts into
 * pieces. Each piece first moves the existing particles, then emits those due within it, already
 * aged to the piece's end, so new particles are not moved twice. Playback calls and both ways of
 * advancing first settle a pending play-on-awake, which would otherwise reset the clock after
 * them. EmitOne needs the generator that EnsureSeeded creates.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Gravity modifier 1 falls at 9.81 m/s^2 with 58 units a metre, a visible fall at tile scale; it
// is not the physics world's gravity (9.81 units/s^2, which bodies scale up by their own).
constexpr float kGravity = 9.81f * 58.0f;
constexpr std::int64_t kTicksPerSecond = 1000000;
// A cycle of zero ticks would divide by zero in SetTime and never let EmitOverCycle move forward.
constexpr std::int64_t kMinDurationTicks = 1000;
// Keeps the interval usable as a divisor, and bounds how often a burst can repeat within a cycle.
constexpr std::int64_t kMinBurstIntervalTicks = 100;
// Longer advances are refused: a day is already millions of steps.
constexpr double kMaxAdvanceSeconds = 86400.0;
constexpr double kDampenPeriod = 0.02;

std::int64_t ToTicks(double seconds) {
    // Written as a negation so that NaN also becomes 0, along with zero and negative times.
    if (!(seconds > 0.0)) return 0;
    return std::llround(std::min(seconds, kMaxAdvanceSeconds) * kTicksPerSecond);
}

float Unit(Random& random) {
    return static_cast<float>(random.NextDouble());
}

}  // namespace

Color Particle::GetCurrentColor(const ParticleSystem& system) const {
    const ParticleColorOverLifetimeModule& module = system.colorOverLifetime();
    if (!module.enabled) return startColor;
    // Age runs from 0 at birth to 1 at death: a lifetime of 4 with 1 remaining gives 0.75. Without
    // a positive start lifetime the particle counts as fully aged.
    const float age = startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    return startColor * module.color.Evaluate(age);
}

void ParticleSystem::Awake() {
    // A system always comes with the renderer that draws it.
    if (GetComponent<ParticleSystemRenderer>() == nullptr)
        gameObject().AddComponent<ParticleSystemRenderer>();
    // The start itself waits for the first playback call or Advance, so settings changed after
    // Awake, playOnAwake included, still take effect.
    playOnAwakePending_ = true;
}

bool ParticleSystem::isPlaying() const noexcept {
    // A pending start already counts as playing, since this const query cannot settle it.
    return state_ == State::Playing || (playOnAwakePending_ && main_.playOnAwake);
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    std::vector<ParticleSystem*> targets{this};
    if (!withChildren) return targets;
    for (ParticleSystem* child : GetComponentsInChildren<ParticleSystem>()) {
        // This system already heads the list; the test keeps it from being handled twice if the
        // search returns it too.
        if (child != this) targets.push_back(child);
    }
    return targets;
}

void ParticleSystem::ResolvePlayOnAwake() {
    if (!playOnAwakePending_) return;
    playOnAwakePending_ = false;
    if (!main_.playOnAwake) return;
    StartOver();
    state_ = State::Playing;
}

// Resets the clocks, carries and emission flag but leaves the particles and state_ to the caller.
// Asking for a new seed makes a system with a fixed seed repeat the same random sequence on every
// fresh start.
void ParticleSystem::StartOver() {
    cycleTicks_ = 0;
    startTicks_ = 0;
    emitAccumulator_ = 0.0;
    frameCarry_ = 0.0;
    emitting_ = true;
    needsSeed_ = true;
}

void ParticleSystem::EnsureSeeded() {
    if (!needsSeed_ && random_) return;
    if (useAutoRandomSeed_) {
        randomSeed_ =
            static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<std::int32_t>::max()));
    }
    random_.emplace(static_cast<std::int32_t>(randomSeed_));
    needsSeed_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->ResolvePlayOnAwake();
        switch (system->state_) {
            case State::Stopped:
                system->StartOver();
                system->state_ = State::Playing;
                break;
            case State::Paused:
                system->state_ = State::Playing;
                break;
            case State::Playing:
                // Finishing its particles: a new cycle begins, the particles stay.
                if (!system->emitting_) {
                    // Unlike StartOver, this keeps the generator, so the random sequence continues
                    // rather than repeating.
                    system->cycleTicks_ = 0;
                    system->startTicks_ = 0;
                    system->emitAccumulator_ = 0.0;
                    system->emitting_ = true;
                }
                break;
        }
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->ResolvePlayOnAwake();
        if (system->state_ != State::Stopped) system->state_ = State::Paused;
    }
}

// Ends emission but lets living particles finish. A paused system therefore returns to Playing,
// and one without particles becomes Stopped at once.
void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->ResolvePlayOnAwake();
        if (system->state_ == State::Stopped) continue;
        system->emitting_ = false;
        system->state_ = State::Playing;
        system->FinishIfDone();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->ResolvePlayOnAwake();
        // Emission is not touched: a system still emitting carries on and fills up again, while
        // one that was only finishing stops.
        system->particles_.clear();
        system->FinishIfDone();
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    const auto alive = [](const ParticleSystem& system) {
        return !system.particles_.empty() ||
               (system.playOnAwakePending_ && system.main_.playOnAwake) ||
               (system.state_ != State::Stopped && system.emitting_);
    };
    if (alive(*this)) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* child : GetComponentsInChildren<ParticleSystem>()) {
        if (child != this && alive(*child)) return true;
    }
    return false;
}

void ParticleSystem::Emit(int count) {
    ResolvePlayOnAwake();
    if (count <= 0) return;
    EnsureSeeded();
    // Room is negative when maxParticles was lowered below the present count; the loop then does
    // not run.
    const int room = Capacity() - particleCount();
    for (int i = 0; i < std::min(count, room); ++i)
        EmitOne(0.0);
    if (state_ == State::Paused) {
        state_ = State::Playing;
    } else if (state_ == State::Stopped) {
        state_ = State::Playing;
        // A stopped system plays only to let these particles live out, without beginning an
        // emission cycle. If none was created, FinishIfDone returns it to Stopped.
        emitting_ = false;
    }
    FinishIfDone();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    // Both checks come before the loop, so a refused time leaves every target unchanged. A
    // negative time passes them and becomes zero ticks.
    if (!std::isfinite(t)) {
        throw ArgumentException("ParticleSystem::Simulate on '" + name() + "': time " +
                                std::to_string(t) + " is not finite");
    }
    if (t > kMaxAdvanceSeconds) {
        throw ArgumentOutOfRangeException("ParticleSystem::Simulate on '" + name() + "': time " +
                                          std::to_string(t) + " is more than a day");
    }
    for (ParticleSystem* system : Targets(withChildren)) {
        system->ResolvePlayOnAwake();
        if (restart) {
            system->particles_.clear();
            system->StartOver();
        } else if (system->state_ == State::Stopped) {
            // Even without restart, a stopped system begins a new cycle; a playing or paused one
            // continues from where it is.
            system->StartOver();
        }
        system->AdvanceTicks(ToTicks(t));
        const bool finished = !system->emitting_ && system->particles_.empty();
        // Pausing holds the simulated moment, since Advance ignores a paused system until it is
        // played again.
        system->state_ = finished ? State::Stopped : State::Paused;
    }
}

void ParticleSystem::Advance(float deltaTime) {
    ResolvePlayOnAwake();
    if (state_ != State::Playing) return;
    const double seconds = static_cast<double>(deltaTime) * main_.simulationSpeed;
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    // Frame times are rounded to ticks; what rounding leaves over goes to the next frame.
    frameCarry_ += std::min(seconds, kMaxAdvanceSeconds) * kTicksPerSecond;
    // At 1/60 s a frame is 16666.67 ticks: three frames yield 16667, 16666 and 16667, exactly
    // 50000 together. The carry may be negative after rounding up.
    const std::int64_t ticks = std::llround(frameCarry_);
    frameCarry_ -= static_cast<double>(ticks);
    if (ticks > 0) AdvanceTicks(ticks);
    FinishIfDone();
}

void ParticleSystem::SetTime(float seconds) {
    if (!std::isfinite(seconds)) {
        throw ArgumentException("ParticleSystem::SetTime on '" + name() +
                                "': " + std::to_string(seconds) + " is not finite");
    }
    const std::int64_t ticks = ToTicks(seconds);
    const std::int64_t duration = DurationTicks();
    // Moves only the position within the cycle; particles stay as they are. With a duration of 5
    // s, 12 s becomes 2 s when looping and 5 s otherwise.
    cycleTicks_ = main_.loop ? ticks % duration : std::min(ticks, duration);
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    const std::size_t n = std::min(particles.size(), static_cast<std::size_t>(Capacity()));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::FinishIfDone() {
    // Only Playing can end here, so a paused system stays Paused even when it has nothing left to
    // do.
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

std::int64_t ParticleSystem::DurationTicks() const {
    return std::max(ToTicks(main_.duration), kMinDurationTicks);
}

int ParticleSystem::Capacity() const {
    return std::clamp(main_.maxParticles, 0, kMaxParticlesLimit);
}

Vector3 ParticleSystem::Gravity() const {
    // An infinite or NaN modifier would spread into every particle's position, so it counts as no
    // gravity.
    const float modifier = std::isfinite(main_.gravityModifier) ? main_.gravityModifier : 0.0f;
    const Vector3 gravity(0.0f, -kGravity * modifier, 0.0f);
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World || modifier == 0.0f)
        return gravity;
    // Local particles are stored in the system's own axes, so the world's downward pull must be
    // turned into those axes.
    return transform().InverseTransformDirection(gravity);
}

void ParticleSystem::AdvanceTicks(std::int64_t ticks) {
    EnsureSeeded();
    // Taken once per call and shared by UpdateParticles and EmitOne, so old and new particles fall
    // alike.
    stepGravity_ = Gravity();
    while (ticks > 0) {
        // Boundaries are multiples of kPieceTicks since the start, not since this call. If the
        // last call ended halfway through a piece, the first piece here covers at most the other
        // half.
        const std::int64_t boundary = (startTicks_ / kPieceTicks + 1) * kPieceTicks;
        const std::int64_t piece = std::min(ticks, boundary - startTicks_);
        StepPiece(piece);
        startTicks_ += piece;
        ticks -= piece;
    }
}

void ParticleSystem::StepPiece(std::int64_t ticks) {
    UpdateParticles(static_cast<double>(ticks) / kTicksPerSecond);
    if (emitting_) EmitOverCycle(ticks);
}

void ParticleSystem::UpdateParticles(double dt) {
    const float step = static_cast<float>(dt);
    const Vector3 fall = stepGravity_ * (0.5f * step * step);
    const Vector3 speedUp = stepGravity_ * step;
    std::size_t kept = 0;
    // Survivors are moved down over the dead ones in place, which keeps their order and needs no
    // second list.
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.remainingLifetime -= step;
        if (!(p.remainingLifetime > 0.0f)) continue;
        // Exact under constant gravity, so the result does not depend on the step size.
        p.position = p.position + p.velocity * step + fall;
        p.velocity = p.velocity + speedUp;
        ApplyLimit(p.velocity, dt);
        particles_[kept++] = p;
    }
    particles_.resize(kept);
}

void ParticleSystem::ApplyLimit(Vector3& velocity, double dt) const {
    if (!limitVelocity_.enabled) return;
    const float limit = std::max(limitVelocity_.limit, 0.0f);
    const float speed = velocity.magnitude();
    // Passing this test also means speed is above zero, so the division below is valid.
    if (!(speed > limit)) return;
    // The exponent makes damping independent of the step: with dampen 0.5, limit 4 and speed 10,
    // 0.02 s leaves an excess of 3, so speed 7, and two steps of 0.01 s leave the same.
    const double keep = std::pow(1.0 - Mathf::Clamp01(limitVelocity_.dampen), dt / kDampenPeriod);
    const float excess = static_cast<float>((speed - limit) * keep);
    velocity = velocity * ((limit + excess) / speed);
}

void ParticleSystem::EmitOverCycle(std::int64_t ticks) {
    const std::int64_t duration = DurationTicks();
    std::int64_t position = 0;
    std::int64_t cycle = cycleTicks_;
    std::vector<PendingEmission>& pending = pending_;
    while (position < ticks && emitting_) {
        // A segment never crosses the end of a cycle: with 10000 ticks left in the cycle and 15000
        // to go, it takes 10000, then 5000 in the next cycle if looping.
        const std::int64_t segment = std::min(ticks - position, duration - cycle);
        if (segment > 0 && emission_.enabled) {
            pending.clear();
            const double rate = std::isfinite(emission_.rateOverTime)
                                    ? std::max(0.0, static_cast<double>(emission_.rateOverTime))
                                    : 0.0;
            if (rate > 0.0) {
                const double start = emitAccumulator_;
                // The accumulator holds the fraction of a particle already due. At 10 per second,
                // starting from 0.9, a segment of 0.02 s reaches 1.1: one particle is due 0.01 s
                // in, and 0.1 is carried on.
                const double end = start + rate * static_cast<double>(segment) / kTicksPerSecond;
                const double whole = std::floor(end);
                const int room = Capacity();
                // Stopping at the capacity bounds the list at extreme rates. The accumulator still
                // drops the whole part, so particles skipped here are not made up later.
                for (double m = 1.0; m <= whole && pending.size() < static_cast<std::size_t>(room);
                     m += 1.0)
                    pending.push_back({(m - start) / rate, 1});
                emitAccumulator_ = end - whole;
            }
            for (const ParticleBurst& burst : emission_.bursts) {
                const std::int64_t first = ToTicks(burst.time);
                const std::int64_t interval =
                    std::max(ToTicks(burst.repeatInterval), kMinBurstIntervalTicks);
                const int count = std::clamp(burst.count, 0, kMaxParticlesLimit);
                // Rounds up to the first repeat not before the segment: with first 0, interval
                // 100000 and cycle 250000, i is 3 and the burst falls at 300000.
                std::int64_t i = cycle > first ? (cycle - first + interval - 1) / interval : 0;
                for (; burst.cycleCount <= 0 || i < burst.cycleCount; ++i) {
                    const std::int64_t at = first + i * interval;
                    // The segment's end is excluded and its start included, so a burst on the
                    // border between two segments fires once. This break also ends bursts with no
                    // repeat limit.
                    if (at >= cycle + segment || at >= duration) break;
                    pending.push_back({static_cast<double>(at - cycle) / kTicksPerSecond, count});
                }
            }
            // In time order, so the particles draw their random values in the same order
            // however the time was cut.
            std::stable_sort(pending.begin(), pending.end(),
                             [](const PendingEmission& a, const PendingEmission& b) {
                                 return a.offset < b.offset;
                             });
            // Offsets count from the segment's start and this is the time from there to the end of
            // the whole piece, so the difference is the particle's age at that end.
            const double segmentEnd = static_cast<double>(ticks - position) / kTicksPerSecond;
            for (const PendingEmission& p : pending) {
                for (int k = 0; k < p.count && particleCount() < Capacity(); ++k)
                    EmitOne(segmentEnd - p.offset);
            }
        }
        position += segment;
        cycle += segment;
        if (cycle >= duration) {
            if (main_.loop) {
                cycle = 0;
            } else {
                cycle = duration;
                // Clearing the flag ends the loop, and the particles already out live on until
                // FinishIfDone finds none.
                emitting_ = false;
            }
        }
    }
    cycleTicks_ = cycle;
}

void ParticleSystem::EmitOne(double ageSeconds) {
    if (particleCount() >= Capacity()) return;
    Random& random = *random_;
    // All seven random values are drawn before the lifetime test below, so a particle dropped
    // there uses up as many as a kept one and later particles are unaffected.
    const float lifetime = main_.startLifetime.Evaluate(Unit(random));
    const float speed = main_.startSpeed.Evaluate(Unit(random));
    const float size = main_.startSize.Evaluate(Unit(random));
    const float rotation = main_.startRotation.Evaluate(Unit(random));
    const Color color = main_.startColor.Evaluate(Unit(random));
    // The spread is centred on local up: an arc of 90 gives -45 to 45 degrees, and angle 0 points
    // along +y.
    const float angle = (Unit(random) - 0.5f) * shape_.arc * Mathf::Deg2Rad;
    const float reach = shape_.radius * Unit(random);
    const float age = static_cast<float>(ageSeconds);
    if (!(lifetime > age)) return;  // died before the step ended (or has no life)

    const Vector3 direction(-std::sin(angle), std::cos(angle), 0.0f);
    Vector3 position = direction * reach;
    Vector3 velocity = direction * speed;
    // Converted before gravity is added, because stepGravity_ is already in simulation space.
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World) {
        position = transform().TransformPoint(position);
        velocity = transform().TransformDirection(velocity);
    }
    // The same constant-gravity formula as in UpdateParticles, applied over the time since birth;
    // with age 0, as from Emit, it changes nothing.
    position = position + velocity * age + stepGravity_ * (0.5f * age * age);
    velocity = velocity + stepGravity_ * age;
    ApplyLimit(velocity, ageSeconds);

    Particle particle;
    particle.position = position;
    particle.velocity = velocity;
    particle.startLifetime = lifetime;
    particle.remainingLifetime = lifetime - age;
    particle.startSize = size;
    // The setting is in radians, the stored particle in degrees.
    particle.rotation = rotation * Mathf::Rad2Deg;
    particle.startColor = color;
    particles_.push_back(particle);
}

}  // namespace engine
