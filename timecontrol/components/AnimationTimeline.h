#pragma once

#include "engine/anim/Animation.h"
#include "timecontrol/timeline/ComponentTimeline.h"

namespace timecontrol {

// Plays every state of a legacy animation at one base speed times the timeline's scale, so a
// rewinding timeline plays the clips backwards.
class AnimationTimeline : public ComponentTimeline<engine::Animation> {
  public:
    AnimationTimeline(Timeline* timeline, engine::Animation* animation)
        : ComponentTimeline(timeline, animation) {}

    float GetSpeed() const noexcept { return speed_; }
    // Set the unscaled speed of all states and rescale them at once.
    void SetSpeed(float speed);

    // The base is the states' shared speed; states of mixed speeds log a warning per change
    // and the last one wins.
    void CopyProperties(engine::Animation* animation) override;
    void AdjustProperties(float timeScale) override;
    using ComponentTimeline::AdjustProperties;

  private:
    float speed_ = 1.0f;
};

}  // namespace timecontrol
