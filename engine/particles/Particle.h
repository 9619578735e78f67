#pragma once

#include <cstdint>

#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"

namespace engine {

// One live particle, in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    float rotation = 0.0f;  // degrees about the view axis
    Color32 startColor{255, 255, 255, 255};
    std::uint32_t randomSeed = 0;
};

}  // namespace engine
