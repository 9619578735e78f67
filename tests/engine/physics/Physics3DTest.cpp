/*
 * Flies bodies through a trigger volume and checks which enter, stay and exit calls arrive, then
 * tests body motion, sleeping and ray casts against single colliders. Contacts and motion come
 * about while StepSeconds or StepFrames runs the engine, so those tests set up objects first,
 * step, and then read the log or the body. TriggerLog components gather the trigger calls as text,
 * which makes their order and number easy to compare. The ray tests query the colliders directly
 * and need no steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/util/Debug.h"
#include "tests/support/PhysicsEngineTest.h"

namespace engine {
namespace {

// Records trigger calls in order of arrival. Names are copied into the log at once, so it stays
// readable after the other object has been destroyed. Stays are just counted, since they repeat
// for as long as the overlap lasts.
class TriggerLog : public MonoBehaviour {
  public:
    void OnTriggerEnter(Collider& other) override {
        log.push_back("Enter " + other.gameObject().name());
    }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        static_cast<void>(other);
    }
    void OnTriggerExit(Collider& other) override {
        log.push_back("Exit " + other.gameObject().name());
    }

    std::vector<std::string> log;
    int stays = 0;
};

// Pulls its body down by setting the velocity each fixed step, as a time-control timeline does
// when it applies gravity itself.
class OwnGravity : public MonoBehaviour {
  public:
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        // The factor 0.02 stands for the length of a fixed step, so 50 steps add up to -9.81 in
        // one second.
        body->SetVelocity(body->velocity() + Vector3(0.0f, -9.81f * 0.02f, 0.0f));
    }
};

// Builds the two sides of a meeting: a still trigger volume with a log, and a moving body to which
// each test adds the colliders it needs.
class Physics3DTest : public PhysicsEngineTest {
  protected:
    // A trigger volume 100 units wide around the origin.
    TriggerLog* MakeVolume() {
        GameObject* volume = GameObject::Create("Volume");
        auto* box = volume->AddComponent<BoxCollider>();
        // The size is the full width, so the faces lie 50 units from the centre.
        box->SetSize({100.0f, 100.0f, 100.0f});
        box->SetIsTrigger(true);
        return volume->AddComponent<TriggerLog>();
    }
    // A body at x = -200 flying right at 400 units/s without gravity.
    Rigidbody* MakeFlyer(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({-200.0f, 0.0f, 0.0f});
        auto* body = object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity({400.0f, 0.0f, 0.0f});
        return body;
    }
};

TEST_F(Physics3DTest, VolumeReportsABodyPassingThroughOnceEach) {
    TriggerLog* volume = MakeVolume();
    Rigidbody* flyer = MakeFlyer("Ball");
    flyer->gameObject().AddComponent<SphereCollider>()->SetRadius(10.0f);
    auto* flyerLog = flyer->gameObject().AddComponent<TriggerLog>();
    StepSeconds(1.0);
    // A meeting is reported to both objects, each log naming the other one.
    EXPECT_EQ(volume->log, (std::vector<std::string>{"Enter Ball", "Exit Ball"}));
    EXPECT_EQ(flyerLog->log, (std::vector<std::string>{"Enter Volume", "Exit Volume"}));
    // Inside for (100 + 20) / 400 s = 0.3 s: about 15 steps, the first of them the enter.
    EXPECT_NEAR(volume->stays, 14, 1);
    EXPECT_NEAR(flyer->position().x, 200.0f, 1.0f);
}

TEST_F(Physics3DTest, ObjectWithTwoCollidersEntersAndExitsOnce) {
    TriggerLog* volume = MakeVolume();
    Rigidbody* flyer = MakeFlyer("Pair");
    flyer->gameObject().AddComponent<BoxCollider>()->SetSize({10.0f, 10.0f, 10.0f});
    GameObject* tail = GameObject::Create("Tail");
    // The child has no body of its own; its collider belongs to the flyer's body and moves with
    // it.
    tail->transform().SetParent(&flyer->transform(), false);
    tail->transform().SetLocalPosition({-30.0f, 0.0f, 0.0f});
    tail->AddComponent<SphereCollider>()->SetRadius(5.0f);
    StepSeconds(1.0);
    // The two colliders count as one visitor. The front box touches the volume when the body is at
    // x = -55, so the enter names Pair. The box is out again at x = 55, but the tail, 30 units
    // behind, is inside until x = 85, so the exit comes then and names Tail.
    EXPECT_EQ(volume->log, (std::vector<std::string>{"Enter Pair", "Exit Tail"}));
}

TEST_F(Physics3DTest, DisablingOneOfTwoCollidersKeepsTheMeetingDestroyingEndsIt) {
    TriggerLog* volume = MakeVolume();
    Rigidbody* flyer = MakeFlyer("Pair");
    flyer->SetVelocity({});
    // Resting at the centre of the volume, the body stays inside until something other than motion
    // ends the meeting.
    flyer->SetPosition({});
    auto* first = flyer->gameObject().AddComponent<BoxCollider>();
    flyer->gameObject().AddComponent<SphereCollider>();
    StepFrames(2);
    // The sphere still overlaps the volume, so no exit may be logged.
    first->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(volume->log, (std::vector<std::string>{"Enter Pair"}));
    Object::DestroyImmediate(&flyer->gameObject());
    // No frame is stepped in between: destroying the object reports the exit right away.
    EXPECT_EQ(volume->log, (std::vector<std::string>{"Enter Pair", "Exit Pair"}));
}

TEST_F(Physics3DTest, BodyIntegratesGravityDragAndForcesAndRefusesNonFiniteValues) {
    GameObject* object = GameObject::Create("Body");
    auto* body = object->AddComponent<Rigidbody>();
    StepSeconds(1.0);
    EXPECT_NEAR(body->velocity().y, Physics::gravity().y, 1e-2f);
    body->SetIsKinematic(true);
    const Vector3 held = body->position();
    StepSeconds(0.5);
    // A kinematic body ignores gravity and the velocity it had gained, so its position does not
    // change at all.
    EXPECT_EQ(body->position(), held);
    body->SetIsKinematic(false);
    body->SetUseGravity(false);
    body->SetVelocity({});
    body->AddForce({10.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // An impulse changes the velocity at once, without waiting for a step.
    EXPECT_FLOAT_EQ(body->velocity().x, 10.0f);
    LogCapture log;
    // A NaN velocity is refused: the error names the object and the previous velocity stays in
    // force.
    body->SetVelocity({std::nanf(""), 0.0f, 0.0f});
    EXPECT_TRUE(log.Contains(LogType::Error, "Body"));
    EXPECT_FLOAT_EQ(body->velocity().x, 10.0f);
    // Heavy drag takes away nearly all speed within a few steps, and with gravity off nothing
    // restores it, so the body falls asleep.
    body->SetDrag(1000.0f);
    StepFrames(3);
    EXPECT_TRUE(body->IsSleeping());
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
}

// A body starting from rest under gravity its owner applies is slow at first, but moving: it
// must not fall asleep (and lose its velocity) in its first step.
TEST_F(Physics3DTest, ABodyGivenAVelocityEveryStepStaysAwakeAndFalls) {
    GameObject* object = GameObject::Create("Body");
    auto* body = object->AddComponent<Rigidbody>();
    // The engine's own gravity is off so that the pull is not applied twice.
    body->SetUseGravity(false);
    object->AddComponent<OwnGravity>();
    StepSeconds(1.0);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.01f);
    // Falling for one second covers roughly 4.9 units; the looser bound allows for how the steps
    // add up.
    EXPECT_LT(body->position().y, -4.0f);
}

TEST_F(Physics3DTest, ColliderRaycastHitsItsOwnShapeFromOutsideOnly) {
    GameObject* object = GameObject::Create("Shapes");
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize({100.0f, 50.0f, 20.0f});
    GameObject* ballObject = GameObject::Create("Ball");
    ballObject->transform().SetPosition({300.0f, 0.0f, 0.0f});
    ballObject->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto* ball = ballObject->AddComponent<SphereCollider>();
    ball->SetRadius(10.0f);

    RaycastHit hit;
    // The near face lies at x = -50, 150 units from the ray's start, and the ray's height of 10 is
    // within the box's half height of 25.
    ASSERT_TRUE(box->Raycast(Ray({-200.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), hit, 500.0f));
    EXPECT_NEAR(hit.distance, 150.0f, 1e-3f);
    EXPECT_EQ(hit.normal, Vector3(-1.0f, 0.0f, 0.0f));
    // The same ray with a reach of 100 ends before the face.
    EXPECT_FALSE(box->Raycast(Ray({-200.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), hit, 100.0f));
    // A ray that starts inside the box does not hit it.
    EXPECT_FALSE(box->Raycast(Ray({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), hit, 500.0f));
    EXPECT_FALSE(box->Raycast(Ray({-200.0f, 40.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), hit, 500.0f));
    // The radius grows with the largest scale: 20 units.
    ASSERT_TRUE(ball->Raycast(Ray({300.0f, 100.0f, 0.0f}, {0.0f, -1.0f, 0.0f}), hit, 500.0f));
    // The ball's centre is at y = 0, so a ray from above meets it at its radius of 20.
    EXPECT_NEAR(hit.point.y, 20.0f, 1e-3f);
    EXPECT_EQ(hit.collider, ball);
    EXPECT_FALSE(ball->Raycast(Ray({300.0f, 100.0f, 0.0f}, {0.0f, 1.0f, 0.0f}), hit, 500.0f));
}

}  // namespace
}  // namespace engine
