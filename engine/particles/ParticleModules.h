#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

namespace engine {

// Where particles live: relative to the system's transform (they move with it) or in the
// world (they stay where they were emitted).
enum class ParticleSystemSimulationSpace { Local, World };

// A start value: one constant, or a random value between two constants drawn per particle.
struct MinMaxValue {
    float min = 0.0f;
    float max = 0.0f;

    constexpr MinMaxValue() = default;
    constexpr MinMaxValue(float constant) : min(constant), max(constant) {}  // NOLINT
    constexpr MinMaxValue(float minValue, float maxValue) : min(minValue), max(maxValue) {}
    // Return the value at the random fraction u (0..1).
    constexpr float Evaluate(float u) const { return min + (max - min) * u; }
};

// A start colour: one colour, or a random blend between two drawn per particle.
struct MinMaxColor {
    Color min = Color::white;
    Color max = Color::white;

    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(Color constant) : min(constant), max(constant) {}  // NOLINT
    constexpr MinMaxColor(Color minColor, Color maxColor) : min(minColor), max(maxColor) {}
    constexpr Color Evaluate(float u) const { return Color::LerpUnclamped(min, max, u); }
};

// The system's main settings. Angles of the start rotation are in radians.
struct ParticleMainModule {
    float duration = 5.0f;  // seconds of one emission cycle (at least 0.001)
    bool loop = true;
    bool playOnAwake = true;
    MinMaxValue startLifetime{5.0f};
    MinMaxValue startSpeed{5.0f};
    MinMaxValue startSize{1.0f};
    MinMaxValue startRotation{0.0f};
    MinMaxColor startColor{Color::white};
    // Scales a fall of 9.81 m/s^2 downwards, one metre being 58 world units.
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    // Scales the frame time the system advances by; zero or less holds it.
    float simulationSpeed = 1.0f;
    // Particles beyond this many are not emitted (clamped to 0..kMaxParticlesLimit).
    int maxParticles = 1000;
};

// A number of particles emitted at once at a time of the cycle, repeated cycleCount times
// (0: for the rest of the cycle) every repeatInterval seconds.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycleCount = 1;
    float repeatInterval = 0.01f;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
};

// Where particles start and which way they fly: from the centre out to radius, in directions
// within arc degrees around the local up axis, in the local x-y plane.
struct ParticleShapeModule {
    float radius = 0.0f;
    float arc = 360.0f;
};

// Multiplies each particle's start colour by the gradient at its age over its lifetime.
struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
};

// Slows particles faster than limit (world units per second): dampen is the share of the
// excess speed removed every 0.02 s (1 clamps at once).
struct ParticleLimitVelocityModule {
    bool enabled = false;
    float limit = 1.0f;
    float dampen = 1.0f;
};

}  // namespace engine
