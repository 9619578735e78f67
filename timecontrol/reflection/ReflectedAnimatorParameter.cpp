/*
 * Looks up an animator parameter by name, keeps a copy of its description and uses the type in
 * that copy to pick the matching typed getter or setter. Calls that touch the animator go through
 * Animator() first, which resolves when needed and checks that the animator still lives; only
 * after it may parameter_ be dereferenced. The const queries work from the last copy alone, so
 * after a change of target or name they describe the earlier parameter until the next resolve.
 */
#include "timecontrol/reflection/ReflectedAnimatorParameter.h"

#include <variant>

#include "engine/util/Exceptions.h"
#include "timecontrol/reflection/MemberRegistry.h"

namespace timecontrol {

using engine::AnimatorControllerParameterType;

// Resolve reads both the handle and the name, so it runs in the body, once they are set. If it
// throws, no object is created.
ReflectedAnimatorParameter::ReflectedAnimatorParameter(std::string name, engine::Animator* target)
    : target_(target), name_(std::move(name)) {
    Resolve();
}

// Null is accepted here; the missing animator is reported by the next call that resolves.
void ReflectedAnimatorParameter::SetTarget(engine::Animator* target) {
    target_ = target;
    isResolved_ = false;
}

void ReflectedAnimatorParameter::SetName(std::string name) {
    name_ = std::move(name);
    isResolved_ = false;
}

const engine::AnimatorControllerParameter& ReflectedAnimatorParameter::GetParameter() const {
    if (!parameter_) {
        throw engine::NullReferenceException("The animator parameter '" + name_ +
                                             "' has not been resolved");
    }
    return *parameter_;
}

void ReflectedAnimatorParameter::Resolve() {
    const engine::Animator* animator = target_.Get();
    if (animator == nullptr) {
        throw engine::EngineException("The animator of the parameter '" + name_ + "' is missing");
    }
    for (const engine::AnimatorControllerParameter& parameter : animator->parameters()) {
        if (parameter.name == name_) {
            // The description is copied, so it does not depend on the animator's own list staying
            // in place.
            parameter_ = parameter;
            isResolved_ = true;
            return;
        }
    }
    // A failed search leaves parameter_ and isResolved_ as they were. After SetName the flag is
    // still false, so the next use searches again.
    throw engine::EngineException("The animator '" + animator->name() + "' has no parameter '" +
                                  name_ + "'");
}

engine::Animator& ReflectedAnimatorParameter::Animator() {
    if (!isResolved_) Resolve();
    engine::Animator* animator = target_.Get();
    // Resolved while it lived, the animator may have been destroyed since.
    if (animator == nullptr) {
        throw engine::EngineException("The animator of the parameter '" + name_ + "' is missing");
    }
    return *animator;
}

AnimatorControllerParameterType ReflectedAnimatorParameter::Kind() const {
    const AnimatorControllerParameterType type = GetParameter().type;
    // With no default label, compilers can warn when a new enumerator is not handled; a value
    // outside the four leaves the switch and throws.
    switch (type) {
        case AnimatorControllerParameterType::Float:
        case AnimatorControllerParameterType::Int:
        case AnimatorControllerParameterType::Bool:
        case AnimatorControllerParameterType::Trigger:
            return type;
    }
    throw engine::NotSupportedException("The animator parameter '" + name_ + "' has type " +
                                        std::to_string(static_cast<int>(type)));
}

void ReflectedAnimatorParameter::ThrowNoValue() const {
    throw engine::EngineException("The animator parameter '" + name_ +
                                  "' is a trigger and has no value");
}

// The alternative must match exactly, with no numeric conversion: an int 1 given to a float
// parameter throws, and the message names both types.
template <class T>
T ReflectedAnimatorParameter::Expect(const MemberValue& value) const {
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    throw engine::InvalidCastException("The animator parameter '" + name_ + "' takes a " +
                                       MemberValueTypeName(MemberValueIndex<T>()) + ", not a " +
                                       MemberValueTypeName(value));
}

int ReflectedAnimatorParameter::TriggerHash() {
    // Called for its effect: it fills parameter_, without which Kind() would throw
    // NullReferenceException.
    Animator();
    if (Kind() != AnimatorControllerParameterType::Trigger) {
        throw engine::EngineException("The animator parameter '" + name_ + "' is not a trigger");
    }
    return parameter_->nameHash;
}

MemberValue ReflectedAnimatorParameter::GetValue() {
    // This must come before the next line, since it may be the call that fills parameter_.
    engine::Animator& animator = Animator();
    const int hash = parameter_->nameHash;
    switch (Kind()) {
        case AnimatorControllerParameterType::Float:
            return animator.GetFloat(hash);
        case AnimatorControllerParameterType::Int:
            return animator.GetInteger(hash);
        case AnimatorControllerParameterType::Bool:
            return animator.GetBool(hash);
        case AnimatorControllerParameterType::Trigger:
            break;
    }
    // ThrowNoValue is declared noreturn, so the function needs no return after it.
    ThrowNoValue();
}

// The type is checked while the setter's argument is evaluated, so a value of the wrong type
// throws before the animator is changed.
void ReflectedAnimatorParameter::SetValue(const MemberValue& value) {
    engine::Animator& animator = Animator();
    const int hash = parameter_->nameHash;
    switch (Kind()) {
        case AnimatorControllerParameterType::Float:
            animator.SetFloat(hash, Expect<float>(value));
            return;
        case AnimatorControllerParameterType::Int:
            animator.SetInteger(hash, Expect<int>(value));
            return;
        case AnimatorControllerParameterType::Bool:
            animator.SetBool(hash, Expect<bool>(value));
            return;
        case AnimatorControllerParameterType::Trigger:
            break;
    }
    ThrowNoValue();
}

void ReflectedAnimatorParameter::SetTrigger() {
    // The kind is checked before anything is set. The second Animator() call finds the parameter
    // resolved and only fetches the live animator again.
    const int hash = TriggerHash();
    Animator().SetTrigger(hash);
}

void ReflectedAnimatorParameter::ResetTrigger() {
    const int hash = TriggerHash();
    Animator().ResetTrigger(hash);
}

// Being const, this cannot resolve, and it throws NullReferenceException if no parameter was ever
// found. A float parameter gives 3, a trigger 0, the index of the empty alternative.
std::size_t ReflectedAnimatorParameter::GetValueType() const {
    switch (Kind()) {
        case AnimatorControllerParameterType::Float:
            return MemberValueIndex<float>();
        case AnimatorControllerParameterType::Int:
            return MemberValueIndex<int>();
        case AnimatorControllerParameterType::Bool:
            return MemberValueIndex<bool>();
        case AnimatorControllerParameterType::Trigger:
            break;
    }
    return MemberValueIndex<void>();
}

}  // namespace timecontrol
