#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// One metre of the physics world is one tile of 58 units.
constexpr float kGravity = 9.81f * 58.0f;
// Tick boundaries are compared with this allowance: 100 steps of 0.02 s add up to 1.9999999,
// which must still reach the tick at 2.0.
constexpr double kTickAllowance = 1e-6;
// One call may not ask for more ticks than this (about three hours of particle time); a
// larger request is a broken caller, not a long effect.
constexpr long long kMaxTicksPerCall = 1'000'000;

}  // namespace

void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0 || count > kMaxParticlesLimit)
        throw ArgumentOutOfRangeException("ParticleSystem '" + gameObject().name() +
                                          "': max particles " + std::to_string(count) +
                                          " is outside 0..100000");
    maxParticles_ = count;
    if (particleCount() > count) particles_.resize(static_cast<std::size_t>(count));
}

void ParticleSystem::Awake() {
    if (gameObject().GetComponent<ParticleSystemRenderer>() == nullptr)
        gameObject().AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Start() {
    if (playOnAwake && state_ == State::Stopped && !emitting_) Play(false);
}

std::vector<ParticleSystem*> ParticleSystem::Children() const {
    std::vector<ParticleSystem*> all = gameObject().GetComponentsInChildren<ParticleSystem>();
    std::erase(all, this);
    return all;
}

void ParticleSystem::Restart() {
    particles_.clear();
    elapsed_ = 0.0;
    ticks_ = 0;
    emitDebt_ = 0.0;
    usedSeed_ =
        useAutoRandomSeed
            ? static_cast<std::uint32_t>(Random::Range(1, std::numeric_limits<std::int32_t>::max()))
            : randomSeed;
    random_ = Random(static_cast<std::int32_t>(usedSeed_ & 0x7fffffffu));
}

void ParticleSystem::Play(bool withChildren) {
    if (state_ == State::Stopped) {
        // A new cycle: particles left by a Stop fly on, the emission starts over.
        std::vector<Particle> survivors = std::move(particles_);
        Restart();
        particles_ = std::move(survivors);
    }
    state_ = State::Playing;
    emitting_ = true;
    if (withChildren) {
        for (ParticleSystem* child : Children())
            child->Play(false);
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    state_ = State::Stopped;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    if (withChildren) {
        for (ParticleSystem* child : Children())
            child->Stop(false, behavior);
    }
}

void ParticleSystem::Pause(bool withChildren) {
    state_ = State::Paused;
    if (withChildren) {
        for (ParticleSystem* child : Children())
            child->Pause(false);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren) {
        for (ParticleSystem* child : Children())
            child->Clear(false);
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!particles_.empty() || (emitting_ && state_ != State::Stopped)) return true;
    if (!withChildren) return false;
    const std::vector<ParticleSystem*> children = Children();
    return std::any_of(children.begin(), children.end(),
                       [](const ParticleSystem* child) { return child->IsAlive(false); });
}

bool ParticleSystem::isEmitting() const {
    return emitting_ && state_ == State::Playing;
}

float ParticleSystem::time() const {
    if (duration <= 0.0f) return 0.0f;
    if (loop) return static_cast<float>(std::fmod(elapsed_, static_cast<double>(duration)));
    return static_cast<float>(std::min(elapsed_, static_cast<double>(duration)));
}

void ParticleSystem::SetTime(float seconds) {
    elapsed_ = std::max(0.0, static_cast<double>(seconds));
    ticks_ = static_cast<long long>(std::floor(elapsed_ / kTick + kTickAllowance));
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles_; ++i)
        SpawnOne();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    if (restart) {
        Restart();
        emitting_ = true;
    }
    if (t > 0.0f) Advance(t);
    state_ = State::Paused;
    if (withChildren) {
        for (ParticleSystem* child : Children())
            child->Simulate(t, false, restart);
    }
}

void ParticleSystem::Update() {
    if (state_ == State::Paused) return;
    // Stopped systems still move and age what they emitted until it is gone.
    if (state_ == State::Stopped && particles_.empty()) return;
    const double step = static_cast<double>(Time::deltaTime()) * simulationSpeed;
    if (step > 0.0) Advance(step);
}

void ParticleSystem::Advance(double seconds) {
    if (!(seconds > 0.0)) return;
    const double target = elapsed_ + seconds;
    long long budget = kMaxTicksPerCall;
    while (static_cast<double>(ticks_ + 1) * kTick <= target + kTickAllowance && budget-- > 0)
        RunTick();
    elapsed_ = target;
}

float ParticleSystem::Draw(const MinMax& range) {
    // One draw per value whether or not it varies, so changing a range never shifts the draws
    // of the values after it.
    const double t = random_.NextDouble();
    return range.min + (range.max - range.min) * static_cast<float>(t);
}

void ParticleSystem::SpawnOne() {
    Particle p;
    p.startLifetime = std::max(Draw(startLifetime), 1e-3f);
    p.remainingLifetime = p.startLifetime;
    const float speed = Draw(startSpeed);
    p.startSize = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.startColor = Color32(startColor);
    const float angle = Draw({-shapeAngle * 0.5f, shapeAngle * 0.5f}) * Mathf::Deg2Rad;
    p.randomSeed = static_cast<std::uint32_t>(random_.Next());
    // Up, turned by the angle in the xy plane.
    Vector3 direction{-std::sin(angle), std::cos(angle), 0.0f};
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().position();
        direction = transform().rotation() * direction;
    }
    p.velocity = direction * speed;
    particles_.push_back(p);
}

void ParticleSystem::RunTick() {
    const double t0 = static_cast<double>(ticks_) * kTick;
    ++ticks_;
    const auto dt = static_cast<float>(kTick);

    // Age, move and drop the dead, keeping birth order.
    Vector3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    if (simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    std::erase_if(particles_, [&](Particle& p) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) return true;
        p.velocity += gravity * dt;
        if (limitVelocityEnabled) {
            const float speed = p.velocity.magnitude();
            if (speed > speedLimit && speed > 0.0f) {
                const float slowed = speed - (speed - speedLimit) * Mathf::Clamp01(dampen);
                p.velocity *= slowed / speed;
            }
        }
        p.position += p.velocity * dt;
        return false;
    });

    if (!emitting_) return;
    if (!loop && duration > 0.0f && t0 >= static_cast<double>(duration) - kTickAllowance) {
        emitting_ = false;
        return;
    }
    // Bursts whose time falls in this tick of the cycle, then the rate.
    if (duration > 0.0f) {
        const double cycle = t0 - std::floor(t0 / duration + kTickAllowance) * duration;
        for (const Burst& burst : bursts) {
            if (burst.time >= cycle - kTickAllowance && burst.time < cycle + kTick - kTickAllowance)
                Emit(burst.count);
        }
    }
    emitDebt_ += static_cast<double>(rateOverTime) * kTick;
    const auto due = static_cast<int>(std::floor(emitDebt_ + kTickAllowance));
    emitDebt_ -= due;
    Emit(due);
}

Color32 ParticleSystem::CurrentColor(const Particle& particle) const {
    if (!colorOverLifetimeEnabled) return particle.startColor;
    const float age = 1.0f - particle.remainingLifetime / particle.startLifetime;
    return Color32(Color(particle.startColor) * colorOverLifetime.Evaluate(age));
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return particleCount();
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    const std::size_t n = std::min(particles.size(), static_cast<std::size_t>(maxParticles_));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace engine
