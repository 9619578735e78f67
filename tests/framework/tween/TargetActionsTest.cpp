/*
 * Exercises the helper families that run tween actions on engine components by way of an adapter,
 * a GameObjectTarget or a type derived from it, placed on the component's object. Running an
 * action finds or adds the adapter and passes the action to the shared ActionManager, which the
 * driver object steps with the frames. Tests check how adapters are reused, which actions a stop
 * call reaches, what the finished actions did to the component, and how destroying an adapter or
 * object plays out. Because the manager is shared, target counts are compared with a baseline and
 * leftover actions are stopped in the fixture's destructor.
 */
#include "framework/tween/TargetActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Debug.h"
#include "framework/tween/ActionFactory.h"
#include "framework/tween/ColorToAction.h"
#include "framework/tween/DestroyAction.h"
#include "framework/tween/FadeToAction.h"
#include "framework/tween/RepeatAction.h"
#include "framework/tween/SequenceAction.h"
#include "tests/framework/tween/ActionDriver.h"
#include "tests/framework/tween/ActionFakes.h"
#include "tests/support/EngineTest.h"
#include "tests/support/VectorExpect.h"

namespace orvo {
namespace {

using engine::Vector3;
using testing::CallLog;
using testing::Probe;

class TargetActionsTest : public engine::EngineTest {
  protected:
    TargetActionsTest() {
        engine::GameObject::Create("driver")->AddComponent<testing::ActionDriver>();
        parent = engine::GameObject::Create("parent");
        parent->transform().SetPosition({10, 0, 0});
        object = engine::GameObject::Create("object");
        object->transform().SetParent(&parent->transform(), false);
        // The shared manager outlives runtimes: one frame drops what earlier tests left behind.
        StepFrames(1);
        // Taken after the cleaning frame and before any test adds an adapter, so tests can expect
        // exact differences from it.
        targetsBefore = manager().TargetCount();
    }
    // Runs before the base class is torn down and before log is destroyed, so the targets can
    // still be found and a probe's stop can still be written. The time scale is global and would
    // otherwise leak from the test that sets it to 0.
    ~TargetActionsTest() override {
        engine::Time::SetTimeScale(1.0f);
        // The shared manager outlives the test: its actions must not call into this test's log
        // once the targets are gone.
        for (GameObjectTarget* target : engine::Object::FindObjectsOfType<GameObjectTarget>(true))
            manager().StopAllActions(*target);
    }

    static ActionManager& manager() { return ActionManager::Instance(); }
    // Counts derived adapters as well: a TransformTarget on the object is included.
    int Adapters() const {
        return static_cast<int>(object->GetComponents<GameObjectTarget>().size());
    }

    engine::GameObject* parent = nullptr;
    engine::GameObject* object = nullptr;
    int targetsBefore = 0;
    CallLog log;
};

TEST_F(TargetActionsTest, TransformActionsAddOneAdapterAndReuseIt) {
    engine::Transform& transform = object->transform();
    TransformActions::RunAction(transform, Probe("a", 1.0f, log));
    TransformActions::RunAction(transform, Probe("b", 1.0f, log));
    EXPECT_EQ(Adapters(), 1);
    // Asking for the target after two runs must return the existing component, so both actions sit
    // on one adapter and the manager gained a single target.
    TransformTarget& adapter = TransformActions::GetTarget(transform);
    EXPECT_EQ(object->GetComponent<TransformTarget>(), &adapter);
    EXPECT_EQ(manager().ActionCount(adapter), 2);
    EXPECT_EQ(manager().TargetCount(), targetsBefore + 1);
    TransformActions::StopAllActions(transform);
    // No frame has passed, so neither probe was stepped; stopping still reaches both, in the order
    // they were added.
    EXPECT_EQ(log, (CallLog{"a:stop", "b:stop"}));
}

TEST_F(TargetActionsTest, FamiliesWithDifferentAdaptersKeepSeparateActions) {
    engine::GameObject* plain = engine::GameObject::Create("plain");
    // The order matters. ComponentActions accepts any GameObjectTarget, so running
    // TransformActions first would leave it a TransformTarget to reuse and there would be one
    // adapter instead of two.
    ComponentActions::RunAction(plain->transform(), Probe("component", 1.0f, log));
    TransformActions::RunAction(plain->transform(), Probe("transform", 1.0f, log));
    EXPECT_EQ(plain->GetComponents<GameObjectTarget>().size(), 2u);
    TransformActions::StopAllActions(plain->transform());
    EXPECT_EQ(log, (CallLog{"transform:stop"}));
    ComponentActions::StopAllActions(plain->transform());
    EXPECT_EQ(log, (CallLog{"transform:stop", "component:stop"}));

    // Any GameObjectTarget already there serves ComponentActions, a TransformTarget included.
    auto* existing = object->AddComponent<TransformTarget>();
    EXPECT_EQ(&ComponentActions::GetTarget(object->transform()), existing);
}

TEST_F(TargetActionsTest, StoppingAddsNoAdapter) {
    auto probe = Probe("a", 1.0f, log);
    // The probe was never run and the object has no adapter. Stopping must then be a quiet no-op,
    // not a reason to create an adapter just to find it empty.
    TransformActions::StopAction(object->transform(), *probe);
    TransformActions::StopActionByTag(object->transform(), 3);
    TransformActions::StopAllActions(object->transform());
    ComponentActions::StopAllActions(object->transform());
    EXPECT_EQ(Adapters(), 0);
}

TEST_F(TargetActionsTest, StopByTagAndByActionReachOnlyTheirAction) {
    auto first = Probe("first", 1.0f, log);
    auto second = Probe("second", 1.0f, log);
    auto third = Probe("third", 1.0f, log);
    // Two actions share the tag on purpose: one stop by tag takes the first match only, so second
    // keeps running and is the one counted at the end.
    first->Tag = second->Tag = 5;
    engine::Transform& transform = object->transform();
    for (const auto& a : {first, second, third})
        TransformActions::RunAction(transform, a);
    TransformActions::StopActionByTag(transform, 5);
    TransformActions::StopAction(transform, *third);
    EXPECT_EQ(log, (CallLog{"first:stop", "third:stop"}));
    EXPECT_EQ(manager().ActionCount(TransformActions::GetTarget(transform)), 1);
}

TEST_F(TargetActionsTest, GameObjectTargetRunsAndStopsOnItself) {
    auto* target = object->AddComponent<GameObjectTarget>();
    auto a = Probe("a", 1.0f, log);
    auto b = Probe("b", 1.0f, log);
    b->Tag = 9;
    target->RunAction(a);
    target->RunAction(b);
    target->RunAction(Probe("c", 1.0f, log));
    target->StopAction(*a);
    target->StopActionByTag(9);
    EXPECT_EQ(manager().ActionCount(*target), 1);
    target->StopAllActions();
    EXPECT_EQ(log, (CallLog{"a:stop", "b:stop", "c:stop"}));
    // The manager forgets a target as soon as its last action is stopped; no frame has to pass for
    // the count to return to the baseline.
    EXPECT_EQ(manager().TargetCount(), targetsBefore);
}

TEST_F(TargetActionsTest, UnscaledActionsKeepRunningAtTimeScaleZero) {
    engine::GameObject* other = engine::GameObject::Create("other");
    // Both objects get the same move and differ only in time mode. The other relies on the default
    // argument, which must mean scaled time, since it has to stand still.
    ComponentActions::RunAction(object->transform(), ActionFactory::MoveByX(1, 5.0f, 0.5f),
                                ActionTimeMode::Unscaled);
    ComponentActions::RunAction(other->transform(), ActionFactory::MoveByX(1, 5.0f, 0.5f));
    engine::Time::SetTimeScale(0.0f);
    // Frames still pass at time scale 0, but with no scaled time in them. The unscaled action
    // covers its half second and lands exactly on 5.
    StepSeconds(1.0);
    EXPECT_EQ(object->transform().localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(other->transform().localPosition(), Vector3(0, 0, 0));
}

TEST_F(TargetActionsTest, MovesAddressTheirSpace) {
    engine::Transform& transform = object->transform();
    TransformActions::RunAction(transform, ActionFactory::MoveByX(1, 5.0f, 0.5f));
    StepSeconds(1.0);
    engine::ExpectNear(transform.localPosition(), {5, 0, 0});
    // Two actions on different properties run side by side on one adapter, and both finish within
    // the second.
    TransformActions::RunAction(transform, ActionFactory::MoveToY(0, 3.0f, 0.5f));
    TransformActions::RunAction(transform, ActionFactory::RotateToZ(0, -90.0f, 0.5f));
    StepSeconds(1.0);
    // World x is the parent's 10 plus the local 5 left by the first move, which moving to y = 3
    // must not disturb.
    engine::ExpectNear(transform.position(), {15, 3, 0});
    // The rotation ends at -90 degrees, which the quaternion reports as 270.
    engine::ExpectNear(transform.localRotation().eulerAngles(), {0, 0, 270});
    EXPECT_EQ(manager().ActionCount(TransformActions::GetTarget(transform)), 0);
}

TEST_F(TargetActionsTest, ColourActionsOnAPlainTargetChangeNothingAndWarnOnce) {
    // Capturing starts before the actions run, because the warning comes with the first colour
    // access and is not given again.
    engine::LogCapture capture;
    TransformActions::RunAction(object->transform(), ActionFactory::ColorToR(0.5f, 0.1f));
    TransformActions::RunAction(object->transform(), std::make_shared<FadeToAction>(0.0f, 0.1f));
    // Both actions touch the colour over several frames through one adapter, hence a single
    // warning. They also run to their end instead of lingering on a target without a colour.
    StepSeconds(0.5);
    EXPECT_EQ(capture.Count(engine::LogType::Warning, "'object'"), 1);
    EXPECT_EQ(TransformActions::GetTarget(object->transform()).GetColor(), engine::Color::white);
    EXPECT_EQ(manager().ActionCount(TransformActions::GetTarget(object->transform())), 0);
}

TEST_F(TargetActionsTest, ColourFamiliesReachTheirComponentsColour) {
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    SpriteRendererActions::RunAction(
        *sprite,
        std::make_shared<ColorToAction>(ChannelMask::All, engine::Color{1, 0, 0, 0}, 0.1f));
    engine::GameObject* button = engine::GameObject::Create("button");
    auto* image = button->AddComponent<engine::RawImage>();
    auto* selectable = button->AddComponent<engine::Selectable>();
    // SelectableActions works on the graphic this field points to, so it must be set before an
    // action is run.
    selectable->targetGraphic = image;
    SelectableActions::RunAction(*selectable, std::make_shared<FadeToAction>(0.25f, 0.1f));
    engine::LogCapture capture;
    StepSeconds(0.5);
    EXPECT_EQ(sprite->color(), engine::Color(1, 0, 0, 0));
    // Fading changes alpha alone: red, green and blue stay at 1.
    EXPECT_EQ(image->color(), engine::Color(1, 1, 1, 0.25f));
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 0);
    EXPECT_EQ(object->GetComponents<SpriteRendererTarget>().size(), 1u);
    // The adapter belongs to the graphic, so GraphicActions reaches through the image the same one
    // that the selectable's fade used.
    EXPECT_EQ(&GraphicActions::GetTarget(*image), button->GetComponent<GraphicTarget>());

    selectable->targetGraphic = nullptr;
    // Even stopping throws without a graphic. That differs from a missing adapter, where a stop
    // call does nothing.
    EXPECT_THROW(SelectableActions::StopAllActions(*selectable), engine::NullReferenceException);
}

TEST_F(TargetActionsTest, ADestroyedAdapterTakesItsActionsAlongAndAFreshOneIsAdded) {
    engine::Transform& transform = object->transform();
    TransformTarget* old = &TransformActions::GetTarget(transform);
    TransformActions::RunAction(transform, Probe("old", 10.0f, log));
    // One frame gets the old probe running before its adapter is destroyed.
    StepFrames(1);
    engine::Object::Destroy(old);
    // Marked for destruction: not handed out again even before it is gone.
    TransformActions::RunAction(transform, Probe("new", 10.0f, log));
    // Both adapters are on the object for now: the old one, marked but present until the frame
    // ends, and the fresh one that took the new action.
    EXPECT_EQ(object->GetComponents<TransformTarget>().size(), 2u);
    EXPECT_NE(&TransformActions::GetTarget(transform), old);
    engine::LogCapture capture;
    // The old adapter goes at the end of the first frame, and in the second the manager finds it
    // dead, stops its action and warns.
    StepFrames(2);
    EXPECT_EQ(Adapters(), 1);
    EXPECT_EQ(capture.Count(engine::LogType::Warning, "destroyed with 1 running action"), 1);
    EXPECT_EQ(manager().ActionCount(TransformActions::GetTarget(transform)), 1);
    EXPECT_EQ(manager().TargetCount(), targetsBefore + 1);
    // The log also holds the steps of both probes, so the stop is counted instead of comparing the
    // whole log.
    EXPECT_EQ(std::count(log.begin(), log.end(), "old:stop"), 1);
}

TEST_F(TargetActionsTest, DestroyActionHandsTheObjectOverOnceAndEndsAtOnce) {
    engine::GameObject* doomed = engine::GameObject::Create("doomed");
    // The handle turns false once the object is gone, which the raw pointer cannot show; doomed
    // must not be dereferenced after that.
    engine::Handle<engine::GameObject> handle(doomed);
    auto destroy = std::make_shared<DestroyAction>(doomed, 0.5f);
    TransformActions::RunAction(object->transform(), destroy);
    StepFrames(1);
    // The delay of 0.5 belongs to the destruction, not to the action: the action is over after one
    // frame while the object is merely pending.
    EXPECT_EQ(manager().ActionCount(TransformActions::GetTarget(object->transform())), 0);
    EXPECT_TRUE(handle);
    EXPECT_TRUE(doomed->IsPendingDestroy());
    // About 0.3 seconds in, the object must still exist; another 0.3 passes the half second and it
    // is gone.
    StepSeconds(0.3);
    EXPECT_TRUE(handle);
    StepSeconds(0.3);
    EXPECT_FALSE(handle);
    // Run again after the object is gone: nothing to do, nothing fails.
    engine::LogCapture capture;
    TransformActions::RunAction(object->transform(), destroy);
    StepFrames(1);
    EXPECT_EQ(capture.Count(engine::LogType::Exception), 0);
}

TEST_F(TargetActionsTest, DestroyActionInARepeatDestroysOnlyOnce) {
    engine::GameObject* first = engine::GameObject::Create("first");
    engine::Handle<engine::GameObject> handle(first);
    auto destroy = std::make_shared<DestroyAction>(first);
    // Each pass waits 0.1 seconds and then reaches the same DestroyAction. The first pass destroys
    // the object; the second and third must get past the step with nothing left to destroy.
    TransformActions::RunAction(
        object->transform(),
        std::make_shared<RepeatAction>(
            std::make_shared<SequenceAction>(ActionList{Probe("wait", 0.1f, log), destroy}), 3));
    StepFrames(1);
    // After one frame the sequence is still in its wait, so the destruction has not been reached.
    EXPECT_TRUE(handle);
    StepSeconds(0.5);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(object != nullptr);
    // Three passes need about 0.3 of the 0.5 seconds, so the repeat must have finished and not got
    // stuck on the dead object.
    EXPECT_EQ(manager().ActionCount(TransformActions::GetTarget(object->transform())), 0);
}

TEST_F(TargetActionsTest, ADestroyActionWhoseObjectDiedFirstDoesNothing) {
    engine::GameObject* gone = engine::GameObject::Create("gone");
    // Built while the object lives and run after it has gone, so the action itself must notice the
    // loss.
    auto destroy = std::make_shared<DestroyAction>(gone);
    engine::Object::Destroy(gone);
    StepFrames(1);
    engine::LogCapture capture;
    TransformActions::RunAction(object->transform(), destroy);
    StepFrames(1);
    EXPECT_EQ(capture.Count(engine::LogType::Exception), 0);
    // Doing nothing still means ending: the action must not stay registered on its target.
    EXPECT_EQ(manager().ActionCount(TransformActions::GetTarget(object->transform())), 0);
}

}  // namespace
}  // namespace orvo
