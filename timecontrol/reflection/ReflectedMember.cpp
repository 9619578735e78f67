/*
 * Resolves a name on a target object to a variable or a method, then reads or calls it through the
 * accessor found. Reflect fills in one of the two accessors together with the kind; GetValue
 * switches on that kind, and GetMemberType looks at whichever accessor is set.
 */
#include "timecontrol/reflection/ReflectedMember.h"

#include "timecontrol/reflection/ReflectionException.h"

namespace timecontrol {

ReflectedMember::ReflectedMember(std::string component, std::string name,
                                 std::optional<ParameterTypes> parameterTypes,
                                 engine::Object* target)
    : ReflectedWithParameters(std::move(component), std::move(name), std::move(parameterTypes),
                              target) {
    // A virtual call made in a constructor runs this class's Reflect, not an override further
    // down.
    if (target != nullptr) Reflect();
}

void ReflectedMember::Reflect() {
    EnsureAssigned();
    EnsureTargeted();
    // The old result is cleared before the lookup, so after a failed one GetMemberType throws
    // instead of answering for the earlier member.
    kind_ = MemberKind::None;
    variable_.reset();
    method_.reset();
    engine::Object& object = LiveReflectionTarget();
    if (auto variable = MemberRegistry::Find(object, GetName())) {
        // The kind is read before the move, which leaves the local pointer empty.
        kind_ = variable->kind;
        variable_ = std::move(variable);
    } else {
        std::string error;
        // The parameter types matter only here: a variable of the same name wins whatever they
        // are.
        method_ = MemberRegistry::FindMethod(object, GetName(), GetParameterTypes(), error);
        if (!method_) {
            throw ReflectionException("No field, property or method '" + GetName() +
                                      "' on the object '" + object.name() + "'");
        }
        kind_ = MemberKind::Method;
    }
    SetReflected(true);
}

MemberValue ReflectedMember::GetValue(const std::vector<MemberValue>& arguments) {
    EnsureReflected();
    switch (kind_) {
        case MemberKind::Field:
        case MemberKind::Property:
            // The arguments are ignored for a variable.
            return variable_->get(LiveReflectionTarget());
        case MemberKind::Method:
            return method_->invoke(LiveReflectionTarget(), arguments);
        case MemberKind::None:
            break;
    }
    throw ReflectionException("The reflected member '" + GetName() + "' is not resolved");
}

std::size_t ReflectedMember::GetMemberType() const {
    if (variable_) return variable_->valueIndex;
    if (method_) return method_->returnType;
    throw ReflectionException("The reflected member '" + GetName() + "' is not resolved");
}

}  // namespace timecontrol
