#pragma once

#include <memory>

#include "engine/core/Transform.h"
#include "framework/tween/ActionManager.h"
#include "framework/tween/ActionTarget.h"

namespace orvo {

// An action target placed by a transform: scale, position and rotation are the transform's, and
// its actions run on the shared action manager through the shortcuts. Colour and active state
// are the subclass's.
class PlacedTarget : public ActionTarget {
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

    // Run the action on this target through the shared action manager.
    void RunAction(std::shared_ptr<ActionBase> action,
                   ActionTimeMode timeMode = ActionTimeMode::Default);
    // Stop the action if it runs on this target.
    void StopAction(const ActionBase& action);
    // Stop the earliest started action of this target with the tag.
    void StopActionByTag(int tag);
    // Stop every action of this target.
    void StopAllActions();

  protected:
    // The transform the target moves; raises NullReferenceException when there is none.
    virtual engine::Transform& Placement() = 0;
};

}  // namespace orvo
