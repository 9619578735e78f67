#pragma once

#include "engine/core/Component.h"

namespace engine {

// Stand-in for a wind zone: it keeps the wind settings time control scales and blows on
// nothing; the game has no wind-driven bodies.
class WindZone : public Component {
  public:
    float windMain = 1.0f;
    float windTurbulence = 1.0f;
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.01f;
};

}  // namespace engine
