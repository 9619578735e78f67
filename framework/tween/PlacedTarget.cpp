/*
 * Implements the action target's placement calls on the transform that Placement supplies, and
 * hands action calls to the shared ActionManager with this target as the key. Placement is asked
 * again on every call and nothing is cached here, so an exception it raises reaches the caller.
 */
#include "framework/tween/PlacedTarget.h"

#include "engine/math/Quaternion.h"

namespace orvo {

engine::Vector3 PlacedTarget::GetScale() {
    return Placement().localScale();
}

void PlacedTarget::SetScale(engine::Vector3 value) {
    Placement().SetLocalScale(value);
}

engine::Vector3 PlacedTarget::GetPosition() {
    return Placement().position();
}

void PlacedTarget::SetPosition(engine::Vector3 value) {
    Placement().SetPosition(value);
}

engine::Vector3 PlacedTarget::GetLocalPosition() {
    return Placement().localPosition();
}

void PlacedTarget::SetLocalPosition(engine::Vector3 value) {
    Placement().SetLocalPosition(value);
}

// The angles are derived from the world quaternion, so they may differ from the triple last set
// while describing the same rotation.
engine::Vector3 PlacedTarget::GetRotation() {
    return Placement().rotation().eulerAngles();
}

void PlacedTarget::SetRotation(engine::Vector3 value) {
    Placement().SetRotation(engine::Quaternion::Euler(value));
}

engine::Vector3 PlacedTarget::GetLocalRotation() {
    return Placement().localRotation().eulerAngles();
}

void PlacedTarget::SetLocalRotation(engine::Vector3 value) {
    Placement().SetLocalRotation(engine::Quaternion::Euler(value));
}

// The caller's share of the action is moved on to the manager.
void PlacedTarget::RunAction(std::shared_ptr<ActionBase> action, ActionTimeMode timeMode) {
    ActionManager::Instance().Run(*this, std::move(action), timeMode);
}

// The action is passed by reference just to identify it; ownership does not change hands.
void PlacedTarget::StopAction(const ActionBase& action) {
    ActionManager::Instance().StopAction(*this, action);
}

void PlacedTarget::StopActionByTag(int tag) {
    ActionManager::Instance().StopActionByTag(*this, tag);
}

void PlacedTarget::StopAllActions() {
    ActionManager::Instance().StopAllActions(*this);
}

}  // namespace orvo
