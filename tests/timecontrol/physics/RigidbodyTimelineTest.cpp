/*
 * Drives a 3D rigidbody through its timeline and checks the engine's body as the time scale
 * changes. The two hold different values: the engine's body moves at the scaled velocity, while
 * its timeline reports the unscaled one. Components go onto the object before its timeline is
 * started, and tests then set a scale, step frames and compare positions or velocities.
 */
#include "timecontrol/physics/RigidbodyTimeline.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/NavMeshAgent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/timecontrol/physics/PhysicsTestBase.h"

namespace timecontrol {
namespace {

using engine::Vector3;

class RigidbodyTimelineTest : public PhysicsTimeControlTest {
  protected:
    // Make a 3D body on the world clock's timeline, started.
    RigidbodyTimeline* MakeBody(bool useGravity = false) {
        engine::GameObject* object = engine::GameObject::Create("body3d");
        body = object->AddComponent<engine::Rigidbody>();
        // Set before the timeline starts, because the timeline takes this switch over and turns
        // the engine's own gravity off.
        body->SetUseGravity(useGravity);
        // Drag would slow the spin, and a later check expects the same angular velocity back after
        // a hold.
        body->SetAngularDrag(0.0f);
        timeline = StartTimeline(*object);
        return timeline->GetRigidbody();
    }
    float X() const { return body->transform().position().x; }
    void SetScale(float scale) { PhysicsTimeControlTest::SetScale(*timeline, scale); }

    // Both pointers are replaced by the next MakeBody call, and X() and SetScale() then act on the
    // new body.
    engine::Rigidbody* body = nullptr;
    Timeline* timeline = nullptr;
};

TEST_F(RigidbodyTimelineTest, TheBodyMovesScaledHoldsStillAndResumes) {
    RigidbodyTimeline* bodyTimeline = MakeBody();
    bodyTimeline->SetVelocity({100.0f, 0.0f, 0.0f});
    bodyTimeline->SetAngularVelocity({0.0f, 0.0f, 2.0f});
    SetScale(0.5f);
    EXPECT_NEAR(body->velocity().x, 50.0f, 1e-3f);
    EXPECT_NEAR(bodyTimeline->GetVelocity().x, 100.0f, 1e-3f);
    float start = X();
    // 50 frames of 0.02 s make 1 s, so at half scale the body covers 50 units instead of 100.
    StepFrames(50);
    EXPECT_NEAR(X() - start, 50.0f, 0.1f);

    SetScale(0.0f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), Vector3::zero);
    EXPECT_EQ(body->angularVelocity(), Vector3::zero);
    const Vector3 held = body->transform().position();
    StepFrames(20);
    EXPECT_EQ(body->transform().position(), held);

    // The hold zeroed the body's velocities, so 100 and 2 have to come back from what the timeline
    // kept.
    SetScale(1.0f);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(body->velocity().x, 100.0f, 1e-3f);
    EXPECT_NEAR(body->angularVelocity().z, 2.0f, 1e-4f);
    start = X();
    StepFrames(50);
    EXPECT_NEAR(X() - start, 100.0f, 0.1f);
}

TEST_F(RigidbodyTimelineTest, ARewindRetracesThePath) {
    RigidbodyTimeline* bodyTimeline = MakeBody();
    bodyTimeline->SetVelocity({100.0f, 0.0f, 0.0f});
    StepFrames(100);
    const float startTime = timeline->GetTime();
    const float startX = X();
    SetScale(-1.0f);
    // One frame moves the body 100 * 0.02 = 2 units, so the tolerance of 2.5 below allows little
    // more than one frame of offset.
    while (timeline->GetTime() > 1.0f)
        StepFrames(1);
    // Uniform motion: where it was at any time is on the line through the present.
    EXPECT_NEAR(X(), startX - 100.0f * (startTime - timeline->GetTime()), 2.5f);
    const float rewoundX = X();
    SetScale(1.0f);
    EXPECT_NEAR(X(), rewoundX, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 100.0f, 1e-2f);
}

TEST_F(RigidbodyTimelineTest, GravityIsTheTimelinesWhenItsSwitchIsOn) {
    const float g = engine::Physics::gravity().y;
    for (bool useGravity : {true, false}) {
        RigidbodyTimeline* bodyTimeline = MakeBody(useGravity);
        EXPECT_FALSE(body->useGravity());
        EXPECT_EQ(bodyTimeline->GetUseGravity(), useGravity);
        SetScale(0.5f);
        const float before = body->velocity().y;
        StepFrames(10);
        // The scale counts twice: half as much time passes, and the body's velocity is half the
        // timeline's. With g at -9.81 that is 10 * -9.81 * 0.02 * 0.25 = -0.4905.
        const float expected = useGravity ? 10.0f * g * 0.02f * 0.25f : 0.0f;
        EXPECT_NEAR(body->velocity().y - before, expected, std::abs(g) * 1e-4f) << useGravity;
        SetScale(1.0f);
        engine::Object::Destroy(&body->gameObject());
        // Gives the destruction a frame to take effect before the next pass makes its own body.
        StepFrames(1);
    }
}

TEST_F(RigidbodyTimelineTest, TheTimelinesNavigationAgentStandsInForTheBodysMotion) {
    engine::GameObject* object = engine::GameObject::Create("agent");
    object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* agent = object->AddComponent<engine::NavMeshAgent>();
    agent->velocity = {7.0f, 0.0f, 0.0f};
    agent->destination = {1.0f, 2.0f, 3.0f};
    timeline = StartTimeline(*object);
    RigidbodyTimeline* bodyTimeline = timeline->GetRigidbody();
    ASSERT_NE(bodyTimeline, nullptr);
    EXPECT_EQ(bodyTimeline->GetNavMeshAgent(), agent);
    // The body was given no velocity, so the 7 can only come from the agent.
    EXPECT_EQ(bodyTimeline->CopySnapshot().velocity.x, 7.0f);
    // A hold keeps the destination the agent had, whatever it is given meanwhile.
    SetScale(0.0f);
    agent->destination = {9.0f, 9.0f, 9.0f};
    SetScale(1.0f);
    EXPECT_EQ(agent->destination, Vector3(1.0f, 2.0f, 3.0f));
    agent->SetEnabled(false);
    EXPECT_EQ(bodyTimeline->GetNavMeshAgent(), nullptr);
}

}  // namespace
}  // namespace timecontrol
