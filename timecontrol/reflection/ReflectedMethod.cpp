/*
 * Keeps a method accessor for a name and calls it on the live target, and translates the
 * overload's parameter types between names and MemberValue indices. Changing the types goes
 * through SetParameterTypes, which marks the method as not reflected.
 */
#include "timecontrol/reflection/ReflectedMethod.h"

#include "timecontrol/reflection/ReflectionException.h"
#include "timecontrol/reflection/ReflectionUtility.h"

namespace timecontrol {

ReflectedMethod::ReflectedMethod(std::string component, std::string name,
                                 std::optional<ParameterTypes> parameterTypes,
                                 engine::Object* target)
    : ReflectedWithParameters(std::move(component), std::move(name), std::move(parameterTypes),
                              target) {
    if (target != nullptr) Reflect();
}

std::optional<std::vector<std::string>> ReflectedMethod::GetParameterTypeNames() const {
    const std::optional<ParameterTypes>& types = GetParameterTypes();
    // No types and an empty list stay distinct: the first gives nullopt, the second an empty list
    // of names.
    if (!types) return std::nullopt;
    std::vector<std::string> names;
    names.reserve(types->size());
    for (std::size_t index : *types)
        names.emplace_back(MemberValueTypeName(index));
    return names;
}

void ReflectedMethod::SetParameterTypeNames(const std::optional<std::vector<std::string>>& names) {
    if (!names) {
        SetParameterTypes(std::nullopt);
        return;
    }
    // The indices are gathered in a local list, so when the second of three names throws, the
    // types set earlier are still in place.
    ParameterTypes types;
    types.reserve(names->size());
    for (const std::string& name : *names) {
        const std::optional<std::size_t> index =
            ReflectionUtility::ValueIndexOf(ReflectionUtility::TypeFromName(name));
        // An unknown name has already thrown in TypeFromName; what stops here is a registered
        // class that no MemberValue alternative holds.
        if (!index) {
            throw ReflectionException("The method '" + GetName() + "' cannot take a " + name +
                                      ": parameters are values");
        }
        types.push_back(*index);
    }
    SetParameterTypes(std::move(types));
}

void ReflectedMethod::Reflect() {
    EnsureAssigned();
    EnsureTargeted();
    std::string error;
    auto found =
        MemberRegistry::FindMethod(LiveReflectionTarget(), GetName(), GetParameterTypes(), error);
    if (!found) throw ReflectionException(error);
    // Both fields are replaced only after a successful lookup, so IsExtension keeps matching the
    // accessor held.
    method_ = std::move(found);
    isExtension_ = method_->isExtension;
    SetReflected(true);
}

MemberValue ReflectedMethod::Invoke(const std::vector<MemberValue>& arguments) {
    EnsureReflected();
    return method_->invoke(LiveReflectionTarget(), arguments);
}

std::size_t ReflectedMethod::GetReturnType() {
    EnsureReflected();
    return method_->returnType;
}

}  // namespace timecontrol
