#include "framework/tween/GameObjectTarget.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace orvo {

engine::Transform& GameObjectTarget::Placement() {
    engine::Transform* transform = Transform();
    if (transform == nullptr) {
        throw engine::NullReferenceException("GameObjectTarget '" + name() + "' has no transform");
    }
    return *transform;
}

void GameObjectTarget::WarnNoColor() {
    if (warnedNoColor_) return;
    warnedNoColor_ = true;
    engine::Debug::LogWarning("GameObjectTarget: '" + name() +
                              "' has no colour; colour actions have no effect on it");
}

engine::Vector3 GameObjectTarget::GetScale() {
    return Placement().localScale();
}

void GameObjectTarget::SetScale(engine::Vector3 value) {
    Placement().SetLocalScale(value);
}

engine::Vector3 GameObjectTarget::GetPosition() {
    return Placement().position();
}

void GameObjectTarget::SetPosition(engine::Vector3 value) {
    Placement().SetPosition(value);
}

engine::Vector3 GameObjectTarget::GetLocalPosition() {
    return Placement().localPosition();
}

void GameObjectTarget::SetLocalPosition(engine::Vector3 value) {
    Placement().SetLocalPosition(value);
}

engine::Vector3 GameObjectTarget::GetRotation() {
    return Placement().rotation().eulerAngles();
}

void GameObjectTarget::SetRotation(engine::Vector3 value) {
    Placement().SetRotation(engine::Quaternion::Euler(value));
}

engine::Vector3 GameObjectTarget::GetLocalRotation() {
    return Placement().localRotation().eulerAngles();
}

void GameObjectTarget::SetLocalRotation(engine::Vector3 value) {
    Placement().SetLocalRotation(engine::Quaternion::Euler(value));
}

engine::Color GameObjectTarget::GetColor() {
    WarnNoColor();
    return engine::Color::white;
}

void GameObjectTarget::SetColor(engine::Color /*value*/) {
    WarnNoColor();
}

bool GameObjectTarget::IsActive() {
    return gameObject().activeSelf();
}

void GameObjectTarget::SetActive(bool value) {
    gameObject().SetActive(value);
}

void GameObjectTarget::RunAction(std::shared_ptr<ActionBase> action, ActionTimeMode timeMode) {
    ActionManager::Instance().Run(*this, std::move(action), timeMode);
}

void GameObjectTarget::StopAction(const ActionBase& action) {
    ActionManager::Instance().StopAction(*this, action);
}

void GameObjectTarget::StopActionByTag(int tag) {
    ActionManager::Instance().StopActionByTag(*this, tag);
}

void GameObjectTarget::StopAllActions() {
    ActionManager::Instance().StopAllActions(*this);
}

}  // namespace orvo
