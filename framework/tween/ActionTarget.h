#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace orvo {

// What actions read and write on the object they animate. Rotations are Euler angles in degrees.
//
// Every target carries a lifetime token that dies with it. The action manager and running
// actions keep only a weak reference to the token, so a target freed while actions still name it
// is recognised as gone instead of being touched through a dangling pointer.
class ActionTarget {
  public:
    ActionTarget() : lifetime_(std::make_shared<char>()) {}
    // A copy is a different target: it gets a token of its own.
    ActionTarget(const ActionTarget&) : ActionTarget() {}
    ActionTarget& operator=(const ActionTarget&) { return *this; }
    virtual ~ActionTarget() = default;

    virtual engine::Vector3 GetScale() = 0;
    virtual void SetScale(engine::Vector3 value) = 0;
    virtual engine::Vector3 GetPosition() = 0;
    virtual void SetPosition(engine::Vector3 value) = 0;
    virtual engine::Vector3 GetLocalPosition() = 0;
    virtual void SetLocalPosition(engine::Vector3 value) = 0;
    virtual engine::Vector3 GetRotation() = 0;
    virtual void SetRotation(engine::Vector3 value) = 0;
    virtual engine::Vector3 GetLocalRotation() = 0;
    virtual void SetLocalRotation(engine::Vector3 value) = 0;
    virtual engine::Color GetColor() = 0;
    virtual void SetColor(engine::Color value) = 0;
    virtual bool IsActive() = 0;
    virtual void SetActive(bool value) = 0;

    // Return a weak reference that expires when this target is destroyed.
    std::weak_ptr<const void> Lifetime() const { return lifetime_; }

  private:
    std::shared_ptr<const void> lifetime_;
};

}  // namespace orvo
