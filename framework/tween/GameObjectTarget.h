#pragma once

#include <memory>

#include "framework/core/CachedTransformBehaviour.h"
#include "framework/tween/ActionManager.h"
#include "framework/tween/ActionTarget.h"

namespace orvo {

// Makes a game object an action target: scale, position and rotation through its transform,
// active through the object. A plain object has no colour: colour reads answer white and writes
// are ignored, with one warning per target (a colour action would otherwise warn every frame).
// Subclasses with a colour override the colour pair.
class GameObjectTarget : public CachedTransformBehaviour, public ActionTarget {
  public:
    engine::Vector3 GetScale() override;
    void SetScale(engine::Vector3 value) override;
    engine::Vector3 GetPosition() override;
    void SetPosition(engine::Vector3 value) override;
    engine::Vector3 GetLocalPosition() override;
    void SetLocalPosition(engine::Vector3 value) override;
    engine::Vector3 GetRotation() override;
    void SetRotation(engine::Vector3 value) override;
    engine::Vector3 GetLocalRotation() override;
    void SetLocalRotation(engine::Vector3 value) override;
    engine::Color GetColor() override;
    void SetColor(engine::Color value) override;
    bool IsActive() override;
    void SetActive(bool value) override;

    // Run the action on this target through the shared action manager.
    void RunAction(std::shared_ptr<ActionBase> action,
                   ActionTimeMode timeMode = ActionTimeMode::Default);
    // Stop the action if it runs on this target.
    void StopAction(const ActionBase& action);
    // Stop the earliest started action of this target with the tag.
    void StopActionByTag(int tag);
    // Stop every action of this target.
    void StopAllActions();

  private:
    engine::Transform& Placement();
    void WarnNoColor();

    bool warnedNoColor_ = false;
};

}  // namespace orvo
