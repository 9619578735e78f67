/*
 * Holds the agent's unscaled speeds and writes them back multiplied by the scale; a base of 4 at
 * scale 0.5 gives 2.
 */
#include "timecontrol/components/NavMeshAgentTimeline.h"

namespace timecontrol {

void NavMeshAgentTimeline::SetSpeed(float speed) {
    speed_ = speed;
    AdjustProperties();
}

void NavMeshAgentTimeline::SetAngularSpeed(float angularSpeed) {
    angularSpeed_ = angularSpeed;
    AdjustProperties();
}

void NavMeshAgentTimeline::Update() {
    const Timeline& owner = timeline();
    // Acts only on the frame where a positive scale becomes 0, so the velocity is not cleared
    // again while time stays stopped.
    if (owner.GetPreviousTimeScale() > 0.0f && owner.GetTimeScale() == 0.0f)
        component().velocity = engine::Vector3();
}

void NavMeshAgentTimeline::CopyProperties(engine::NavMeshAgent* agent) {
    speed_ = agent->speed;
    angularSpeed_ = agent->angularSpeed;
}

void NavMeshAgentTimeline::AdjustProperties(float timeScale) {
    engine::NavMeshAgent& agent = component();
    agent.speed = speed_ * timeScale;
    agent.angularSpeed = angularSpeed_ * timeScale;
}

}  // namespace timecontrol
