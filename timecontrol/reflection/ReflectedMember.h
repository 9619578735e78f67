#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Exceptions.h"
#include "timecontrol/reflection/MemberKind.h"
#include "timecontrol/reflection/MemberRegistry.h"
#include "timecontrol/reflection/ReflectedBase.h"

namespace timecontrol {

// A member named in data that may be a field, a property or a method: the variable is looked
// for first, then the method.
class ReflectedMember : public ReflectedBase {
  public:
    ReflectedMember() = default;
    explicit ReflectedMember(std::string name) : ReflectedBase({}, std::move(name), nullptr) {}
    ReflectedMember(std::string component, std::string name,
                    std::optional<ParameterTypes> parameterTypes = std::nullopt,
                    engine::Object* target = nullptr);

    const std::optional<ParameterTypes>& GetParameterTypes() const noexcept {
        return parameterTypes_;
    }
    // Set the parameter types of a method (none: any); the member is resolved again.
    void SetParameterTypes(std::optional<ParameterTypes> parameterTypes);
    MemberKind GetKind() const noexcept { return kind_; }
    bool IsExtension() const noexcept { return method_ && method_->isExtension; }

    // Find the object and the member; none of any kind raises ReflectionException.
    void Reflect() override;
    // Read the field or property, or call the method with the arguments.
    MemberValue GetValue(const std::vector<MemberValue>& arguments = {});
    template <class T>
    T GetValueAs(const std::vector<MemberValue>& arguments = {}) {
        const MemberValue value = GetValue(arguments);
        if (const T* typed = std::get_if<T>(&value)) return *typed;
        throw engine::InvalidCastException("Member '" + GetName() + "' gave a " +
                                           MemberValueTypeName(value));
    }
    // Return the MemberValue alternative of the variable or of the method's result.
    std::size_t GetMemberType() const;

    friend bool operator==(const ReflectedMember& a, const ReflectedMember& b) {
        return static_cast<const ReflectedBase&>(a) == static_cast<const ReflectedBase&>(b) &&
               a.parameterTypes_ == b.parameterTypes_;
    }

  private:
    MemberKind kind_ = MemberKind::None;
    std::shared_ptr<const MemberAccessor> variable_;
    std::shared_ptr<const MethodAccessor> method_;
    std::optional<ParameterTypes> parameterTypes_;
};

}  // namespace timecontrol
