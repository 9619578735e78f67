/*
 * Checks a tween target that sits on a game object: how placement, the active flag and colour
 * behave through it, and what the action manager does once its object is destroyed. The fixture
 * builds a driver, a parent and a child carrying the target, then takes the manager's target count
 * as a baseline. The lifetime tests hand actions to the shared ActionManager, step frames, and
 * compare the call log and the target count with that baseline.
 */
#include "framework/tween/GameObjectTarget.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/util/Debug.h"
#include "framework/tween/ActionManager.h"
#include "framework/tween/TransformTarget.h"
#include "tests/framework/tween/ActionDriver.h"
#include "tests/framework/tween/ActionFakes.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

using testing::ActionDriver;
using testing::Call;
using testing::CallLog;
using testing::Probe;

class GameObjectTargetTest : public engine::EngineTest {
  protected:
    GameObjectTargetTest() {
        engine::GameObject::Create("driver")->AddComponent<ActionDriver>();
        parent = engine::GameObject::Create("parent");
        parent->transform().SetPosition({10, 0, 0});
        engine::GameObject* child = engine::GameObject::Create("child");
        child->transform().SetParent(&parent->transform(), false);
        target = child->AddComponent<TransformTarget>();
        // The shared manager outlives runtimes: one frame drops what earlier tests' dead
        // targets left behind, so the count below is this test's baseline.
        StepFrames(1);
        targetsBefore = ActionManager::Instance().TargetCount();
    }

    engine::GameObject* parent = nullptr;
    TransformTarget* target = nullptr;
    int targetsBefore = 0;
    CallLog log;
};

// The tolerance is an absolute distance, in degrees when the vectors hold Euler angles. Angles are
// not wrapped, so 359.9999 and 0 count as far apart.
bool Near(engine::Vector3 a, engine::Vector3 b) {
    return (a - b).magnitude() < 1e-3f;
}

TEST_F(GameObjectTargetTest, PlacementGoesThroughTheTransform) {
    engine::Transform& transform = *target->GetTransform();
    // The parent stands at x = 10 without rotation, so local (1, 2, 3) reads as world (11, 2, 3)
    // and world zero as local x = -10.
    target->SetLocalPosition({1, 2, 3});
    EXPECT_EQ(transform.localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(target->GetPosition(), engine::Vector3(11, 2, 3));
    target->SetPosition({0, 0, 0});
    EXPECT_EQ(target->GetLocalPosition(), engine::Vector3(-10, 0, 0));
    target->SetScale({2, 3, 4});
    EXPECT_EQ(transform.localScale(), engine::Vector3(2, 3, 4));
    EXPECT_EQ(target->GetScale(), engine::Vector3(2, 3, 4));

    // The parent turns only after the position checks, which rely on its axes matching the
    // world's. Local 30 now reads as 90 + 30 = 120 in the world; world 45 needs 45 - 90 = -45
    // locally, which reads back as 315.
    parent->transform().SetRotation(engine::Quaternion::Euler(0, 0, 90));
    target->SetLocalRotation({0, 0, 30});
    EXPECT_TRUE(Near(target->GetLocalRotation(), {0, 0, 30}));
    EXPECT_TRUE(Near(target->GetRotation(), {0, 0, 120}));
    target->SetRotation({0, 0, 45});
    EXPECT_TRUE(Near(target->GetLocalRotation(), {0, 0, 315}));
}

TEST_F(GameObjectTargetTest, ActiveIsTheObjectsOwnFlag) {
    target->SetActive(false);
    EXPECT_FALSE(target->gameObject().activeSelf());
    EXPECT_FALSE(target->IsActive());
    // With the parent off, the two flags part: the child's own flag comes back on while the
    // hierarchy still counts it as inactive.
    parent->SetActive(false);
    target->SetActive(true);
    EXPECT_TRUE(target->IsActive());
    EXPECT_FALSE(target->gameObject().activeInHierarchy());
}

TEST_F(GameObjectTargetTest, ColourAccessWarnsOncePerTargetNamingTheObjectAndReadsWhite) {
    engine::LogCapture capture;
    // Two reads and one write on the child share a single warning. The unfiltered count of 2 at
    // the end shows that no further warnings were logged.
    EXPECT_EQ(target->GetColor(), engine::Color::white);
    target->SetColor(engine::Color::red);
    EXPECT_EQ(target->GetColor(), engine::Color::white);
    EXPECT_EQ(capture.Count(engine::LogType::Warning, "'child'"), 1);
    auto* other = engine::GameObject::Create("other")->AddComponent<GameObjectTarget>();
    other->SetColor(engine::Color::red);
    other->SetColor(engine::Color::red);
    EXPECT_EQ(capture.Count(engine::LogType::Warning, "'other'"), 1);
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 2);
}

TEST_F(GameObjectTargetTest, ATargetDestroyedByItsOwnActionIsDroppedAfterTheFrame) {
    ActionManager& manager = ActionManager::Instance();
    manager.Run(*target,
                Call("destroy", log, [&] { engine::Object::Destroy(&target->gameObject()); }),
                ActionTimeMode::Scaled);
    auto after = Probe("after", 1.0f, log);
    manager.Run(*target, after, ActionTimeMode::Scaled);
    StepFrames(1);
    // The object lives until the frame's end, so the action after it still runs on it.
    EXPECT_EQ(log, (CallLog{"destroy", "after:0"}));
    // In the second frame the manager finds the target dead, stops the leftover action, clears its
    // target pointer and forgets the entry.
    StepFrames(1);
    EXPECT_EQ(log, (CallLog{"destroy", "after:0", "after:stop"}));
    EXPECT_EQ(after->Target(), nullptr);
    EXPECT_EQ(manager.TargetCount(), targetsBefore);
}

TEST_F(GameObjectTargetTest, ActionsOfADestroyedTargetAreStoppedWithoutAStep) {
    ActionManager& manager = ActionManager::Instance();
    manager.Run(*target, Probe("move", 1.0f, log), ActionTimeMode::Scaled);
    StepFrames(2);
    engine::Object::Destroy(parent);  // the target's object goes with its parent
    engine::LogCapture capture;
    // The first of these frames still steps the action at 0.04 and ends with the object gone; the
    // second stops it and warns.
    StepFrames(2);
    EXPECT_EQ(capture.Count(engine::LogType::Warning, "destroyed with 1 running action"), 1);
    // An extra frame proves that the warning is not repeated for a target already dropped.
    StepFrames(1);
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1);
    // One more step while the object lives out its frame, then it is gone.
    EXPECT_EQ(log, (CallLog{"move:0", "move:0.02", "move:0.04", "move:stop"}));
    EXPECT_EQ(manager.TargetCount(), targetsBefore);
}

}  // namespace
}  // namespace orvo
