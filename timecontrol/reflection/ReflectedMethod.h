#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Exceptions.h"
#include "timecontrol/reflection/MemberRegistry.h"
#include "timecontrol/reflection/ReflectedWithParameters.h"

namespace timecontrol {

// A method named in data, called through the member registry; with parameter types it picks
// that overload, without them the name must be unique.
class ReflectedMethod : public ReflectedWithParameters {
  public:
    ReflectedMethod() = default;
    explicit ReflectedMethod(std::string name)
        : ReflectedWithParameters({}, std::move(name), std::nullopt, nullptr) {}
    ReflectedMethod(std::string component, std::string name,
                    std::optional<ParameterTypes> parameterTypes = std::nullopt,
                    engine::Object* target = nullptr);

    bool IsExtension() const noexcept { return isExtension_; }

    // The parameter types by name, the form data gives them in (none: any parameters).
    std::optional<std::vector<std::string>> GetParameterTypeNames() const;
    // Set the parameter types by name (ReflectionUtility::TypeFromName); a name that is no
    // value a parameter can take raises ReflectionException and changes nothing. The method is
    // resolved again.
    void SetParameterTypeNames(const std::optional<std::vector<std::string>>& names);

    // Find the object and the method; a missing or ambiguous one raises ReflectionException.
    void Reflect() override;
    // Call the method with the arguments and return its result (no value for void).
    MemberValue Invoke(const std::vector<MemberValue>& arguments = {});
    template <class T>
    T InvokeAs(const std::vector<MemberValue>& arguments = {}) {
        return MemberValueAs<T>(Invoke(arguments), GetName());
    }
    // Return the MemberValue alternative the method returns.
    std::size_t GetReturnType();

  private:
    std::shared_ptr<const MethodAccessor> method_;
    bool isExtension_ = false;
};

}  // namespace timecontrol
