/*
 * Derives a wind zone's gust values from stored unscaled ones: copying and the setters change the
 * stored values, and AdjustProperties writes the scaled results to the component.
 */
#include "timecontrol/components/WindZoneTimeline.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace timecontrol {

void WindZoneTimeline::SetWindMain(float value) {
    windMain_ = value;
    AdjustProperties();
}

void WindZoneTimeline::SetWindTurbulence(float value) {
    windTurbulence_ = value;
    AdjustProperties();
}

void WindZoneTimeline::SetWindPulseFrequency(float value) {
    windPulseFrequency_ = value;
    AdjustProperties();
}

void WindZoneTimeline::SetWindPulseMagnitude(float value) {
    windPulseMagnitude_ = value;
    AdjustProperties();
}

void WindZoneTimeline::CopyProperties(engine::WindZone* windZone) {
    windMain_ = windZone->windMain;
    windTurbulence_ = windZone->windTurbulence;
    windPulseFrequency_ = windZone->windPulseFrequency;
    windPulseMagnitude_ = windZone->windPulseMagnitude;
}

void WindZoneTimeline::AdjustProperties(float timeScale) {
    engine::WindZone& windZone = component();
    // Multiplying by the absolute scale squares the size but keeps the sign: a turbulence of 4
    // becomes 1 at scale 0.5 and -4 at scale -1.
    windZone.windTurbulence = windTurbulence_ * timeScale * std::fabs(timeScale);
    windZone.windPulseFrequency = windPulseFrequency_ * timeScale;
    windZone.windPulseMagnitude = windPulseMagnitude_ * engine::Mathf::Sign(timeScale);
}

}  // namespace timecontrol
