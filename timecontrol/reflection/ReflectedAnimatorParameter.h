#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Handle.h"
#include "timecontrol/reflection/MemberValue.h"

namespace timecontrol {

// One parameter of an animator named in data, read and written by the parameter's own type
// through its name's hash. It resolves on first use and stays resolved until the animator or
// the name changes.
class ReflectedAnimatorParameter {
  public:
    ReflectedAnimatorParameter() = default;
    explicit ReflectedAnimatorParameter(std::string name) : name_(std::move(name)) {}
    // With an animator the parameter is resolved at once, so an unknown one fails here.
    ReflectedAnimatorParameter(std::string name, engine::Animator* target);

    engine::Animator* GetTarget() const { return target_.Get(); }
    // Set the animator; the parameter is looked up again.
    void SetTarget(engine::Animator* target);
    const std::string& GetName() const noexcept { return name_; }
    // Set the parameter name; the parameter is looked up again.
    void SetName(std::string name);
    bool IsResolved() const noexcept { return isResolved_; }
    // Return the parameter found last; before any raises NullReferenceException.
    const engine::AnimatorControllerParameter& GetParameter() const;

    // Find the animator's first parameter of the name. A missing animator or an unknown name
    // raises EngineException.
    void Resolve();
    // Read a float, int or bool parameter; a trigger has no value (EngineException).
    MemberValue GetValue();
    // Write a float, int or bool parameter with a value of exactly its type (else
    // InvalidCastException); a trigger has no value (EngineException).
    void SetValue(const MemberValue& value);
    // Set or reset a trigger; another kind of parameter raises EngineException.
    void SetTrigger();
    void ResetTrigger();
    // Return the MemberValue alternative of the parameter found last: float, int or bool, no
    // value for a trigger. It does not resolve.
    std::size_t GetValueType() const;

    // The same animator and the same name.
    friend bool operator==(const ReflectedAnimatorParameter& a,
                           const ReflectedAnimatorParameter& b) {
        return a.target_ == b.target_ && a.name_ == b.name_;
    }

  private:
    // Resolve unless resolved; return the live animator.
    engine::Animator& Animator();
    // Return the kind of parameter found last; one this class does not know raises
    // NotSupportedException.
    engine::AnimatorControllerParameterType Kind() const;
    // Resolve unless resolved and return the hash of a trigger; another kind raises
    // EngineException.
    int TriggerHash();
    [[noreturn]] void ThrowNoValue() const;
    // Return the value as T; another type raises InvalidCastException.
    template <class T>
    T Expect(const MemberValue& value) const;

    engine::Handle<engine::Animator> target_;
    std::string name_;
    std::optional<engine::AnimatorControllerParameter> parameter_;
    bool isResolved_ = false;
};

}  // namespace timecontrol
