#pragma once

#include <memory>

#include "engine/anim/TerrainData.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Stand-in for a terrain: a holder of its data, drawn by nothing.
class Terrain : public Behaviour {
  public:
    std::shared_ptr<TerrainData> terrainData = std::make_shared<TerrainData>();
};

}  // namespace engine
