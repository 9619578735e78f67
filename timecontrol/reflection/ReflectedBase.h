#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace timecontrol {

// A member named in data: a target object (a game object, a component or a data asset), an
// optional component type on the target's game object, and a member name. The object the member
// lives on is found on first use and kept until the target or component changes.
class ReflectedBase {
  public:
    virtual ~ReflectedBase() = default;

    engine::Object* GetTarget() const { return target_.Get(); }
    // Set the target; the object the member lives on is looked up again.
    void SetTarget(engine::Object* target);
    const std::string& GetComponent() const noexcept { return component_; }
    void SetComponent(std::string component);
    const std::string& GetName() const noexcept { return name_; }
    // Set the member name; the member is resolved again.
    void SetName(std::string name);

    // Return whether a live target and a name are set.
    bool IsAssigned() const { return target_.Get() != nullptr && !name_.empty(); }
    bool IsTargeted() const noexcept { return isTargeted_; }
    bool IsReflected() const noexcept { return isReflected_; }
    // Return the object the member is read from and written to, or null before Target.
    engine::Object* GetReflectionTarget() const { return reflectionTarget_.Get(); }

    // Find the object the member lives on: the game object itself (also for a component target
    // without a component name), the named component of that game object, or the data asset.
    // A missing target raises NullReferenceException; a missing component or an unsupported
    // target ReflectionException.
    void Target();
    // Raise ReflectionException unless IsAssigned.
    void EnsureAssigned() const;
    void EnsureTargeted() {
        if (!isTargeted_) Target();
    }
    void EnsureReflected() {
        if (!isReflected_) Reflect();
    }
    // Resolve the member.
    virtual void Reflect() = 0;

    // Same target object, component name and member name.
    friend bool operator==(const ReflectedBase& a, const ReflectedBase& b) {
        return a.target_ == b.target_ && a.component_ == b.component_ && a.name_ == b.name_;
    }

  protected:
    ReflectedBase() = default;
    ReflectedBase(std::string component, std::string name, engine::Object* target)
        : target_(target), component_(std::move(component)), name_(std::move(name)) {}
    void SetReflected(bool reflected) noexcept { isReflected_ = reflected; }
    // Return the object the member lives on; destroyed since it was found raises
    // NullReferenceException.
    engine::Object& LiveReflectionTarget() const;

  private:
    engine::Handle<engine::Object> target_;
    std::string component_;
    std::string name_;
    bool isTargeted_ = false;
    bool isReflected_ = false;
    engine::Handle<engine::Object> reflectionTarget_;
};

}  // namespace timecontrol
