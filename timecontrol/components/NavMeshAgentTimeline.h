#pragma once

#include "engine/anim/NavMeshAgent.h"
#include "timecontrol/timeline/ComponentTimeline.h"

namespace timecontrol {

// Scales a navigation agent's speeds with the timeline and stops it dead when time stops.
class NavMeshAgentTimeline : public ComponentTimeline<engine::NavMeshAgent> {
  public:
    NavMeshAgentTimeline(Timeline* timeline, engine::NavMeshAgent* agent)
        : ComponentTimeline(timeline, agent) {}

    // The unscaled speeds; each setter rescales the agent at once.
    float GetSpeed() const noexcept { return speed_; }
    void SetSpeed(float speed);
    float GetAngularSpeed() const noexcept { return angularSpeed_; }
    void SetAngularSpeed(float angularSpeed);

    // Zero the agent's velocity on the frame time stops: a speed of 0 alone would let it coast.
    void Update() override;
    void CopyProperties(engine::NavMeshAgent* agent) override;
    void AdjustProperties(float timeScale) override;
    using ComponentTimeline::AdjustProperties;

  private:
    float speed_ = 0.0f;
    float angularSpeed_ = 0.0f;
};

}  // namespace timecontrol
