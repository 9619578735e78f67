#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Exceptions.h"
#include "timecontrol/reflection/MemberRegistry.h"
#include "timecontrol/reflection/ReflectedBase.h"

namespace timecontrol {

// A method named in data, called through the member registry; with parameter types it picks
// that overload, without them the name must be unique.
class ReflectedMethod : public ReflectedBase {
  public:
    ReflectedMethod() = default;
    explicit ReflectedMethod(std::string name) : ReflectedBase({}, std::move(name), nullptr) {}
    ReflectedMethod(std::string component, std::string name,
                    std::optional<ParameterTypes> parameterTypes = std::nullopt,
                    engine::Object* target = nullptr);

    const std::optional<ParameterTypes>& GetParameterTypes() const noexcept {
        return parameterTypes_;
    }
    // Set the parameter types (none: any); the method is resolved again.
    void SetParameterTypes(std::optional<ParameterTypes> parameterTypes);
    bool IsExtension() const noexcept { return isExtension_; }

    // Find the object and the method; a missing or ambiguous one raises ReflectionException.
    void Reflect() override;
    // Call the method with the arguments and return its result (no value for void).
    MemberValue Invoke(const std::vector<MemberValue>& arguments = {});
    template <class T>
    T InvokeAs(const std::vector<MemberValue>& arguments = {}) {
        const MemberValue result = Invoke(arguments);
        if (const T* typed = std::get_if<T>(&result)) return *typed;
        throw engine::InvalidCastException("Method '" + GetName() + "' returned a " +
                                           MemberValueTypeName(result));
    }
    // Return the MemberValue alternative the method returns.
    std::size_t GetReturnType();

    // Equal members with equal parameter types (both absent or the same list).
    friend bool operator==(const ReflectedMethod& a, const ReflectedMethod& b) {
        return static_cast<const ReflectedBase&>(a) == static_cast<const ReflectedBase&>(b) &&
               a.parameterTypes_ == b.parameterTypes_;
    }

  private:
    std::shared_ptr<const MethodAccessor> method_;
    bool isExtension_ = false;
    std::optional<ParameterTypes> parameterTypes_;
};

}  // namespace timecontrol
