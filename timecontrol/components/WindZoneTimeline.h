#pragma once

#include "engine/anim/WindZone.h"
#include "timecontrol/timeline/ComponentTimeline.h"

namespace timecontrol {

// Scales a wind zone's gusts with the timeline: turbulence with the square of the scale (kept
// signed), pulse frequency with the scale, and a rewind turns the pulse around. The main wind is
// a steady force and stays as it is.
class WindZoneTimeline : public ComponentTimeline<engine::WindZone> {
  public:
    WindZoneTimeline(Timeline* timeline, engine::WindZone* windZone)
        : ComponentTimeline(timeline, windZone) {}

    // The unscaled values; each setter rescales the wind zone at once.
    float GetWindMain() const noexcept { return windMain_; }
    void SetWindMain(float value);
    float GetWindTurbulence() const noexcept { return windTurbulence_; }
    void SetWindTurbulence(float value);
    float GetWindPulseFrequency() const noexcept { return windPulseFrequency_; }
    void SetWindPulseFrequency(float value);
    float GetWindPulseMagnitude() const noexcept { return windPulseMagnitude_; }
    void SetWindPulseMagnitude(float value);

    void CopyProperties(engine::WindZone* windZone) override;
    void AdjustProperties(float timeScale) override;
    using ComponentTimeline::AdjustProperties;

  private:
    float windMain_ = 0.0f;
    float windTurbulence_ = 0.0f;
    float windPulseFrequency_ = 0.0f;
    float windPulseMagnitude_ = 0.0f;
};

}  // namespace timecontrol
