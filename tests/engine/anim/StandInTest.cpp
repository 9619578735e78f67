/*
 * Checks that warping a parented agent sets its world position and clears its velocity.
 */
#include <gtest/gtest.h>

#include "engine/anim/NavMeshAgent.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

class StandInTest : public EngineTest {};

TEST_F(StandInTest, WarpPlacesTheAgentAndStopsIt) {
    GameObject* parent = GameObject::Create("Floor");
    // The parent's offset separates world from local space: a Warp that wrote the local position
    // would leave the walker at x = 8.
    parent->transform().SetPosition(Vector3(5.0f, 0.0f));
    GameObject* walker = GameObject::Create("Walker");
    walker->transform().SetParent(&parent->transform());
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->velocity = Vector3(1.0f, 2.0f);
    agent->Warp(Vector3(3.0f, 4.0f));
    EXPECT_EQ(walker->transform().position(), Vector3(3.0f, 4.0f));
    EXPECT_EQ(agent->velocity, Vector3());
}

}  // namespace
}  // namespace engine
