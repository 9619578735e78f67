/*
 * Finds a field or property by name, then reads and writes it through the shared accessor.
 * GetValue and SetValue ensure the member is reflected before they use the accessor, while
 * GetVariableType reports on what is already resolved.
 */
#include "timecontrol/reflection/ReflectedVariable.h"

#include <typeinfo>

#include "engine/core/ComponentType.h"

namespace timecontrol {

ReflectedVariable::ReflectedVariable(std::string component, std::string name,
                                     engine::Object* target)
    : ReflectedBase(std::move(component), std::move(name), target) {
    if (target != nullptr) Reflect();
}

void ReflectedVariable::Reflect() {
    EnsureAssigned();
    EnsureTargeted();
    // Cleared first, so that if the lookup throws, Accessor refuses to hand out the previous
    // member.
    kind_ = MemberKind::None;
    accessor_.reset();
    engine::Object& object = LiveReflectionTarget();
    std::shared_ptr<const MemberAccessor> found = MemberRegistry::Find(object, GetName());
    if (!found) {
        throw ReflectionException(
            "No field or property '" + GetName() + "' is registered for the class " +
            engine::detail::DemangledName(typeid(object)) + " of '" + object.name() + "'");
    }
    accessor_ = std::move(found);
    // Read through accessor_, since the move has emptied the local pointer.
    kind_ = accessor_->kind;
    SetReflected(true);
}

// The one gate to the accessor: it throws unless an accessor is held and its kind is a field or a
// property.
const MemberAccessor& ReflectedVariable::Accessor() const {
    if (!accessor_ || (kind_ != MemberKind::Field && kind_ != MemberKind::Property))
        throw ReflectionException("The reflected member '" + GetName() + "' is not resolved");
    return *accessor_;
}

MemberValue ReflectedVariable::GetValue() {
    EnsureReflected();
    return Accessor().get(LiveReflectionTarget());
}

void ReflectedVariable::SetValue(const MemberValue& value) {
    EnsureReflected();
    Accessor().set(LiveReflectionTarget(), value);
}

// Resolves nothing itself, so it throws before the first successful Reflect.
std::size_t ReflectedVariable::GetVariableType() const {
    return Accessor().valueIndex;
}

}  // namespace timecontrol
