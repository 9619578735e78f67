#pragma once

#include "engine/core/Component.h"

namespace engine {

// Stand-in for a trail renderer: it keeps how long the trail lasts (infinity allowed, which is
// what a stopped time scale gives) and draws nothing; the game draws no trails.
class TrailRenderer : public Component {
  public:
    float time = 5.0f;
};

}  // namespace engine
