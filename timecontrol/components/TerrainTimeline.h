#pragma once

#include "engine/anim/Terrain.h"
#include "timecontrol/timeline/ComponentTimeline.h"

namespace timecontrol {

// Remembers a terrain's grass waving speed. The grass is not rescaled: the game has no grass,
// and the speed is kept for whoever wants to scale it.
class TerrainTimeline : public ComponentTimeline<engine::Terrain> {
  public:
    TerrainTimeline(Timeline* timeline, engine::Terrain* terrain)
        : ComponentTimeline(timeline, terrain) {}

    float GetGrassWavingSpeed() const noexcept { return grassWavingSpeed_; }
    void SetGrassWavingSpeed(float speed);

    // A terrain without data keeps the current base speed.
    void CopyProperties(engine::Terrain* terrain) override;

  private:
    float grassWavingSpeed_ = 0.0f;
};

}  // namespace timecontrol
