#pragma once

#include "engine/core/Object.h"

namespace engine {

// Stand-in for terrain data: the grass waving speed time control reads. The game has no 3D
// terrain.
class TerrainData : public Object {
  public:
    float wavingGrassSpeed = 0.5f;
};

}  // namespace engine
