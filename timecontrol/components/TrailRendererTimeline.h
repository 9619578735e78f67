#pragma once

#include "engine/anim/TrailRenderer.h"
#include "timecontrol/timeline/ComponentTimeline.h"

namespace timecontrol {

// Keeps a trail as long in the timeline's time as in its own: a slow timeline's trail lasts
// longer in real time, a stopped one's never fades; rewinding is like running forwards.
class TrailRendererTimeline : public ComponentTimeline<engine::TrailRenderer> {
  public:
    TrailRendererTimeline(Timeline* timeline, engine::TrailRenderer* trail)
        : ComponentTimeline(timeline, trail) {}

    float GetTrailTime() const noexcept { return trailTime_; }
    // Set the unscaled trail time and rescale the trail at once.
    void SetTrailTime(float seconds);

    void CopyProperties(engine::TrailRenderer* trail) override;
    void AdjustProperties(float timeScale) override;
    using ComponentTimeline::AdjustProperties;

  private:
    float trailTime_ = 0.0f;
};

}  // namespace timecontrol
