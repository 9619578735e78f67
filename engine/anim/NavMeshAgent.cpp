/*
 * Places the agent's transform and clears its velocity, leaving the destination unchanged.
 */
#include "engine/anim/NavMeshAgent.h"

#include "engine/core/Transform.h"

namespace engine {

void NavMeshAgent::Warp(const Vector3& position) {
    transform().SetPosition(position);
    velocity = Vector3();
}

}  // namespace engine
