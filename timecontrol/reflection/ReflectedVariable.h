#pragma once

#include <memory>
#include <string>

#include "engine/util/Exceptions.h"
#include "timecontrol/reflection/MemberKind.h"
#include "timecontrol/reflection/MemberRegistry.h"
#include "timecontrol/reflection/ReflectedBase.h"
#include "timecontrol/reflection/ReflectionException.h"

namespace timecontrol {

// A field or property named in data, read and written through the member registry.
class ReflectedVariable : public ReflectedBase {
  public:
    ReflectedVariable() = default;
    explicit ReflectedVariable(std::string name) : ReflectedBase({}, std::move(name), nullptr) {}
    // With a target the member is resolved at once, so a missing one fails here.
    ReflectedVariable(std::string name, engine::Object* target)
        : ReflectedVariable({}, std::move(name), target) {}
    ReflectedVariable(std::string component, std::string name, engine::Object* target = nullptr);

    // Find the object and the member; a missing member raises ReflectionException naming the
    // class and the member.
    void Reflect() override;
    MemberKind GetKind() const noexcept { return kind_; }
    // Read the value, resolving first when needed.
    MemberValue GetValue();
    // Read the value as T; a value of another type raises InvalidCastException.
    template <class T>
    T GetValueAs() {
        return MemberValueAs<T>(GetValue(), GetName());
    }
    // Write the value; one of another type than the member's raises InvalidCastException.
    void SetValue(const MemberValue& value);
    // Return the index of the MemberValue alternative the member holds.
    std::size_t GetVariableType() const;

  private:
    const MemberAccessor& Accessor() const;

    MemberKind kind_ = MemberKind::None;
    std::shared_ptr<const MemberAccessor> accessor_;
};

}  // namespace timecontrol
