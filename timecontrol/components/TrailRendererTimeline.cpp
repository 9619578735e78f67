#include "timecontrol/components/TrailRendererTimeline.h"

#include <cmath>

namespace timecontrol {

void TrailRendererTimeline::SetTrailTime(float seconds) {
    trailTime_ = seconds;
    AdjustProperties();
}

void TrailRendererTimeline::CopyProperties(engine::TrailRenderer* trail) {
    trailTime_ = trail->time;
}

void TrailRendererTimeline::AdjustProperties(float timeScale) {
    // A trail of no length stays without one at a stopped scale (0 / 0 would be NaN).
    if (trailTime_ == 0.0f) {
        component().time = 0.0f;
        return;
    }
    component().time = trailTime_ / std::fabs(timeScale);
}

}  // namespace timecontrol
