/*
 * Runs bodies through a stepping engine and checks how they move, which body a collider belongs to
 * as parents and components change, and how non-finite input is turned away. A test builds its
 * scene with the fixture's Make helpers, advances it with StepSeconds, StepFrames or the engine's
 * StepOnce, then compares the body, its transform and Physics2D point queries. Time moves in fixed
 * steps of 0.02 s, so one second is 50 steps, and the expected numbers follow from that. Boxes of
 * 58 units reach 29 units from their centre, so two stacked flush have centres 58 apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/util/Debug.h"
#include "tests/support/PhysicsEngineTest.h"

namespace engine {
namespace {

class BodyTest : public PhysicsEngineTest {};

TEST_F(BodyTest, FallingBodiesFollowTheDefaultGravityTimesTheirScale) {
    EXPECT_EQ(Physics2D::gravity().x, 0.0f);
    EXPECT_FLOAT_EQ(Physics2D::gravity().y, -9.81f) << "world units per second squared";
    // Scale 1, a level block's gravity factor and a loose pickup's scale: 9.81, 981 and about
    // 3,900 units/s^2.
    const float scales[] = {1.0f, 100.0f, 400.0f};
    std::vector<Rigidbody2D*> bodies;
    for (const float scale : scales) {
        // size() is read before the push, so the bodies start at x = 0, 200 and 400, too far apart
        // for 58-unit boxes to touch.
        bodies.push_back(
            MakeBody("Faller", {static_cast<float>(bodies.size()) * 200.0f, 0.0f}, {58.0f, 58.0f}));
        bodies.back()->SetGravityScale(scale);
    }
    StepSeconds(1.0);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const float g = 9.81f * scales[i];
        // The bound grows with g, since one absolute tolerance could not suit both 9.81 and 3,924.
        EXPECT_NEAR(bodies[i]->velocity().y, -g, g * 0.01f) << scales[i];
        // Semi-implicit Euler falls g * dt^2 * n(n + 1) / 2 in n steps: 2 % beyond g / 2.
        const float fallen = -bodies[i]->transform().position().y;
        // With n = 50 and dt = 0.02 the sum is 0.0004 * 1275 = 0.51 g. The tolerance of 0.005 g is
        // tight enough to reject the textbook 0.5 g, so a change of integrator or step length
        // shows up here.
        EXPECT_NEAR(fallen, g * 0.5f * 1.02f, g * 0.005f) << scales[i];
    }
}

TEST_F(BodyTest, BoxOnStaticFloorStaysAtRest) {
    MakeBox("Floor", {0.0f, 0.0f}, {580.0f, 58.0f});
    // Starts flush on the floor: 29 units of floor half height plus 29 of its own put the centre
    // at 58, so no fall or bounce comes first.
    Rigidbody2D* box = MakeBody("Box", {0.0f, 58.0f}, {58.0f, 58.0f});
    StepSeconds(2.0);
    EXPECT_NEAR(box->transform().position().y, 58.0f, 1.0f);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 0.01f);
    EXPECT_NEAR(box->velocity().magnitude(), 0.0f, 0.5f);
    // Sleep needs the box to stay nearly still for a while, so this also catches jitter too small
    // for the position checks.
    EXPECT_TRUE(box->IsSleeping());
}

TEST_F(BodyTest, KinematicPlatformCarriesBoxStandingOnIt) {
    Rigidbody2D* platform =
        MakeBody("Platform", {0.0f, 0.0f}, {580.0f, 58.0f}, RigidbodyType2D::Kinematic);
    platform->SetVelocity({100.0f, 0.0f});
    // At 9.81 units/s^2 a friction coefficient of 1 could add only about 10 units/s in this
    // second, so the box needs much stronger gravity than the default to reach the platform's 100.
    Rigidbody2D* box = MakeFaller("Box", {0.0f, 58.0f}, {58.0f, 58.0f});
    StepSeconds(1.0);
    EXPECT_NEAR(platform->transform().position().x, 100.0f, 0.5f);
    EXPECT_NEAR(box->velocity().x, 100.0f, 1.0f);
    // Friction takes a few steps to bring the box up to speed, then it rides along.
    EXPECT_NEAR(box->transform().position().x, 100.0f, 8.0f);
    EXPECT_NEAR(box->transform().position().y, 58.0f, 1.0f);
}

TEST_F(BodyTest, MovePositionArrivesInTheNextStepAndTheLastCallWins) {
    Rigidbody2D* block =
        MakeBody("Block", {0.0f, 0.0f}, {58.0f, 58.0f}, RigidbodyType2D::Kinematic);
    block->MovePosition({10.0f, 0.0f});
    block->MovePosition({20.0f, 5.0f});
    // The request is only stored at this point; the body moves when the step runs.
    EXPECT_FLOAT_EQ(block->position().x, 0.0f);
    StepFrames(1);
    EXPECT_NEAR(block->position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(block->transform().position().y, 5.0f, 1e-3f);
    // The move must not leave a velocity behind, or the block would drift past its target in the
    // step that follows.
    EXPECT_NEAR(block->velocity().x, 0.0f, 1e-4f);
    StepFrames(1);
    EXPECT_NEAR(block->position().x, 20.0f, 1e-3f);
}

TEST_F(BodyTest, FrameOfThreeFixedStepsStepsPhysicsThreeTimesAndNoneAtTimeScaleZero) {
    Rigidbody2D* body = MakeBody("Faller", {0.0f, 0.0f}, {58.0f, 58.0f});
    const float perStep = Physics2D::gravity().y * 0.02f;
    // One frame of 0.06 s holds three fixed steps of 0.02 s, each adding 9.81 * 0.02 = 0.196
    // units/s downwards.
    engine_.StepOnce(0.06);
    EXPECT_NEAR(body->velocity().y, 3.0f * perStep, 1e-3f);
    Time::SetTimeScale(0.0f);
    // At time scale zero the same frame adds no fixed step, so the velocity keeps its earlier
    // value instead of doubling.
    engine_.StepOnce(0.06);
    EXPECT_NEAR(body->velocity().y, 3.0f * perStep, 1e-3f);
}

TEST_F(BodyTest, NonFiniteVelocityIsRefusedAndLogged) {
    Rigidbody2D* body = MakeBody("Body", {0.0f, 0.0f}, {58.0f, 58.0f});
    body->SetGravityScale(0.0f);
    body->SetVelocity({30.0f, 0.0f});
    // Capturing starts after the valid calls, so the count below covers just the three refused
    // ones, one error each.
    LogCapture log;
    body->SetVelocity({std::nanf(""), 0.0f});
    body->AddForce({INFINITY, 0.0f});
    body->MovePosition({0.0f, std::nanf("")});
    EXPECT_EQ(log.Count(LogType::Error, "Body"), 3);
    // A refused velocity leaves the last good one in force: 30 units/s then moves the body 0.6
    // units in one step.
    EXPECT_FLOAT_EQ(body->velocity().x, 30.0f);
    StepFrames(1);
    EXPECT_NEAR(body->transform().position().x, 30.0f * 0.02f, 1e-3f);
    // Shows that the NaN target was dropped on arrival and not kept for the step to apply.
    EXPECT_TRUE(std::isfinite(body->position().y));
}

TEST_F(BodyTest, NonFiniteTransformWriteDoesNotReachTheBody) {
    Rigidbody2D* body = MakeBody("Body", {5.0f, 0.0f}, {58.0f, 58.0f});
    body->SetGravityScale(0.0f);
    LogCapture log;
    // The bad value goes in through the transform, past the body's own setters, so it has to be
    // stopped on the way from transform to body.
    body->transform().SetPosition({std::nanf(""), 0.0f, 0.0f});
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogType::Error, "non-finite"));
    // The body stays at its starting x of 5; neither the NaN nor a zero replaces it.
    EXPECT_FLOAT_EQ(body->position().x, 5.0f);
}

TEST_F(BodyTest, RemovingTheBodyLeavesTheColliderSolidWhereItWas) {
    Rigidbody2D* block =
        MakeBody("Block", {0.0f, 0.0f}, {58.0f, 58.0f}, RigidbodyType2D::Kinematic);
    block->SetVelocity({58.0f, 0.0f});
    StepSeconds(1.0);
    // Position and owning object are both fetched while the body exists, because the block pointer
    // is dead after DestroyImmediate.
    const float x = block->transform().position().x;
    ASSERT_NEAR(x, 58.0f, 0.5f);
    GameObject& object = block->gameObject();
    Object::DestroyImmediate(block);
    ASSERT_EQ(object.GetComponent<Rigidbody2D>(), nullptr);

    EXPECT_EQ(Physics2D::OverlapPoint({x, 0.0f}), object.GetComponent<BoxCollider2D>());
    // The collider must not fall back to where it was created, at the origin; it stays where the
    // body had carried it, near x = 58.
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
    // Starts 58 units above its resting height, so ending at y = 58 means it fell and was stopped
    // by the collider that no longer has a body.
    Rigidbody2D* faller = MakeFaller("Faller", {x, 116.0f}, {58.0f, 58.0f});
    StepSeconds(1.0);
    EXPECT_NEAR(faller->transform().position().y, 58.0f, 1.0f);
    EXPECT_EQ(object.GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
}

TEST_F(BodyTest, ColliderOnChildBelongsToTheAncestorBody) {
    Rigidbody2D* body = MakeBody("Body", {0.0f, 0.0f}, {58.0f, 58.0f});
    body->SetGravityScale(0.0f);
    GameObject* child = GameObject::Create("Child");
    // The parent is set before the collider is added, so the circle finds the ancestor body as
    // soon as it exists.
    child->transform().SetParent(&body->transform());
    child->transform().SetLocalPosition({100.0f, 0.0f, 0.0f});
    auto* circle = child->AddComponent<CircleCollider2D>();
    circle->SetRadius(10.0f);
    EXPECT_EQ(circle->attachedRigidbody(), body);
    body->SetVelocity({0.0f, 50.0f});
    StepSeconds(1.0);
    // The body rose 50 units in the second, and the child's offset of 100 puts the circle at (100,
    // 50).
    EXPECT_EQ(Physics2D::OverlapPoint({100.0f, 50.0f}), circle);
    // Moved out from under the body, the child stands on its own.
    child->transform().SetParent(nullptr);
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    body->SetVelocity({0.0f, 0.0f});
    EXPECT_EQ(Physics2D::OverlapPoint({100.0f, 50.0f}), circle);
}

TEST_F(BodyTest, AddingABodyAboveAStaticColliderTakesItAlong) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    child->transform().SetLocalPosition({0.0f, 100.0f, 0.0f});
    auto* box = child->AddComponent<BoxCollider2D>();
    box->SetSize({20.0f, 20.0f});
    // Without a body above it the box is static; this is the state the new body has to take over.
    ASSERT_EQ(box->attachedRigidbody(), nullptr);
    auto* body = parent->AddComponent<Rigidbody2D>();
    // With a scale of 1 the parent would fall about 1.3 units in half a second, far short of the
    // 100 the check on y needs.
    body->SetGravityScale(kFallerGravityScale);
    EXPECT_EQ(box->attachedRigidbody(), body);
    StepSeconds(0.5);
    const float y = child->transform().position().y;
    EXPECT_LT(y, 0.0f);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, y}), box);
    // A static copy left at the old place would still be found here.
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 100.0f}), nullptr);
}

TEST_F(BodyTest, UnsimulatedOrInactiveBodyLeavesTheWorldAndComesBackAsItWas) {
    Rigidbody2D* body = MakeBody("Body", {0.0f, 0.0f}, {20.0f, 20.0f});
    body->SetGravityScale(0.0f);
    body->SetVelocity({100.0f, 0.0f});
    // Taking the body out of the simulation stops motion and queries but must keep its velocity
    // for the return.
    body->SetSimulated(false);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(body->position().x, 0.0f);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
    body->SetSimulated(true);
    body->gameObject().SetActive(false);
    body->gameObject().SetActive(true);
    EXPECT_NEAR(body->velocity().x, 100.0f, 1e-3f);
    StepSeconds(0.5);
    // Only the second half second counts: 100 units/s for 0.5 s gives 50. Time spent unsimulated
    // is not made up.
    EXPECT_NEAR(body->position().x, 50.0f, 0.5f);
    EXPECT_NE(Physics2D::OverlapPoint({50.0f, 0.0f}), nullptr);
}

TEST_F(BodyTest, TransformWritesReachTheBodyBeforeTheNextQuery) {
    BoxCollider2D* box = MakeBox("Box", {0.0f, 0.0f}, {10.0f, 10.0f});
    box->transform().SetPosition({300.0f, 0.0f, 0.0f});
    // No step runs anywhere in this test, so the query itself has to pick up pending transform
    // changes.
    EXPECT_EQ(Physics2D::OverlapPoint({300.0f, 0.0f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
    box->transform().SetLocalScale({3.0f, 1.0f, 1.0f});
    // Scaled by 3, the half width grows from 5 to 15 and the box reaches x = 315; unscaled it
    // would end at 305 and miss this point.
    EXPECT_EQ(Physics2D::OverlapPoint({313.0f, 0.0f}), box);
    GameObject* parent = GameObject::Create("Parent");
    box->transform().SetParent(&parent->transform());
    // Moves only the parent, so the change has to travel down the hierarchy to the box.
    parent->transform().SetPosition({0.0f, 100.0f, 0.0f});
    EXPECT_EQ(Physics2D::OverlapPoint({300.0f, 100.0f}), box);
}

TEST_F(BodyTest, ColliderKeepsFollowingWhenARectTransformTakesThePlace) {
    BoxCollider2D* box = MakeBox("Button", {0.0f, 0.0f}, {10.0f, 10.0f});
    box->gameObject().AddComponent<RectTransform>();
    // The transform is fetched again through the box, since the RectTransform has taken the old
    // one's place.
    box->transform().SetPosition({200.0f, 0.0f, 0.0f});
    EXPECT_EQ(Physics2D::OverlapPoint({200.0f, 0.0f}), box);
    Object::DestroyImmediate(&box->gameObject());
    EXPECT_EQ(Physics2D::OverlapPoint({200.0f, 0.0f}), nullptr);
}

TEST_F(BodyTest, FreezePositionXKeepsTheBodyOnItsColumn) {
    Rigidbody2D* body = MakeFaller("Body", {0.0f, 0.0f}, {58.0f, 58.0f});
    body->SetConstraints(kFreezePositionX | kFreezeRotation);
    // Free to move, the body would cover 100 units sideways in half a second and the impulse would
    // turn it. Both must come to nothing while the fall goes on.
    body->SetVelocity({200.0f, 0.0f});
    body->AddTorque(1000.0f, ForceMode2D::Impulse);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(body->position().x, 0.0f);
    EXPECT_LT(body->position().y, -100.0f);
    EXPECT_FLOAT_EQ(body->rotation(), 0.0f);
}

TEST_F(BodyTest, BodyTypeSwitchesAtRunTime) {
    Rigidbody2D* body = MakeFaller("Body", {0.0f, 0.0f}, {58.0f, 58.0f});
    body->SetIsKinematic(true);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(body->position().y, 0.0f);
    body->SetIsKinematic(false);
    StepSeconds(0.5);
    EXPECT_LT(body->position().y, -10.0f);
    body->SetBodyType(RigidbodyType2D::Static);
    const float y = body->position().y;
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(body->position().y, y);
    // Turning static also drops the speed gained in the fall.
    EXPECT_EQ(body->velocity(), Vector2::zero);
}

TEST_F(BodyTest, MassScalesTheResponseToForces) {
    Rigidbody2D* light = MakeBody("Light", {0.0f, 0.0f}, {58.0f, 58.0f});
    Rigidbody2D* heavy = MakeBody("Heavy", {500.0f, 0.0f}, {58.0f, 58.0f});
    for (Rigidbody2D* body : {light, heavy})
        body->SetGravityScale(0.0f);
    // An impulse changes velocity by impulse / mass at once, without a step: 100 / 1 = 100 for the
    // light body and 100 / 4 = 25 for this one.
    heavy->SetMass(4.0f);
    light->AddForce({100.0f, 0.0f}, ForceMode2D::Impulse);
    heavy->AddForce({100.0f, 0.0f}, ForceMode2D::Impulse);
    EXPECT_NEAR(light->velocity().x, 100.0f, 1e-3f);
    EXPECT_NEAR(heavy->velocity().x, 25.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
