#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class ParticleSystem;

// One live particle, as the system hands them out and takes them back. Position and velocity
// are in the system's simulation space; rotation is in degrees.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 0.0f;
    float remainingLifetime = 0.0f;
    float startSize = 0.0f;
    float rotation = 0.0f;
    Color startColor = Color::white;

    // Return the colour to draw: the start colour, times the system's colour over lifetime
    // when that is on.
    Color GetCurrentColor(const ParticleSystem& system) const;
};

}  // namespace engine
