/*
 * Holds a terrain's base grass speed, taken from its data when it has some or set by a caller.
 */
#include "timecontrol/components/TerrainTimeline.h"

namespace timecontrol {

void TerrainTimeline::SetGrassWavingSpeed(float speed) {
    grassWavingSpeed_ = speed;
    AdjustProperties();
}

void TerrainTimeline::CopyProperties(engine::Terrain* terrain) {
    if (terrain->terrainData) grassWavingSpeed_ = terrain->terrainData->wavingGrassSpeed;
}

}  // namespace timecontrol
