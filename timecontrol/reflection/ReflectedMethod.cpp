#include "timecontrol/reflection/ReflectedMethod.h"

#include "timecontrol/reflection/ReflectionException.h"

namespace timecontrol {

ReflectedMethod::ReflectedMethod(std::string component, std::string name,
                                 std::optional<ParameterTypes> parameterTypes,
                                 engine::Object* target)
    : ReflectedWithParameters(std::move(component), std::move(name), std::move(parameterTypes),
                              target) {
    if (target != nullptr) Reflect();
}

void ReflectedMethod::Reflect() {
    EnsureAssigned();
    EnsureTargeted();
    std::string error;
    auto found =
        MemberRegistry::FindMethod(LiveReflectionTarget(), GetName(), GetParameterTypes(), error);
    if (!found) throw ReflectionException(error);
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
