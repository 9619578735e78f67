#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

// Stand-in for a navigation agent. The game has no navigation mesh; the agent keeps the values
// that time control scales and records (speeds, velocity, destination) and moves nothing by
// itself.
class NavMeshAgent : public Behaviour {
  public:
    // Place the agent at a position at once.
    void Warp(const Vector3& position);
    void SetDestination(const Vector3& target) { destination = target; }

    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    Vector3 velocity;
    Vector3 destination;
};

}  // namespace engine
