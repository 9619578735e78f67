#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "timecontrol/reflection/MemberRegistry.h"
#include "timecontrol/reflection/ReflectedBase.h"

namespace timecontrol {

// A reflected name that may resolve to a method and so carries the parameter types that pick
// its overload (none: any).
class ReflectedWithParameters : public ReflectedBase {
  public:
    const std::optional<ParameterTypes>& GetParameterTypes() const noexcept {
        return parameterTypes_;
    }
    // Set the parameter types; the member is resolved again.
    void SetParameterTypes(std::optional<ParameterTypes> parameterTypes) {
        parameterTypes_ = std::move(parameterTypes);
        SetReflected(false);
    }

    // Equal members with equal parameter types (both absent or the same list).
    friend bool operator==(const ReflectedWithParameters& a, const ReflectedWithParameters& b) {
        return static_cast<const ReflectedBase&>(a) == static_cast<const ReflectedBase&>(b) &&
               a.parameterTypes_ == b.parameterTypes_;
    }

  protected:
    ReflectedWithParameters() = default;
    ReflectedWithParameters(std::string component, std::string name,
                            std::optional<ParameterTypes> parameterTypes, engine::Object* target)
        : ReflectedBase(std::move(component), std::move(name), target),
          parameterTypes_(std::move(parameterTypes)) {}

  private:
    std::optional<ParameterTypes> parameterTypes_;
};

}  // namespace timecontrol
