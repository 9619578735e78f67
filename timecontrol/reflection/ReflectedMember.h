#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Exceptions.h"
#include "timecontrol/reflection/MemberKind.h"
#include "timecontrol/reflection/MemberRegistry.h"
#include "timecontrol/reflection/ReflectedWithParameters.h"

namespace timecontrol {

// A member named in data that may be a field, a property or a method: the variable is looked
// for first, then the method.
class ReflectedMember : public ReflectedWithParameters {
  public:
    ReflectedMember() = default;
    explicit ReflectedMember(std::string name)
        : ReflectedWithParameters({}, std::move(name), std::nullopt, nullptr) {}
    ReflectedMember(std::string component, std::string name,
                    std::optional<ParameterTypes> parameterTypes = std::nullopt,
                    engine::Object* target = nullptr);

    MemberKind GetKind() const noexcept { return kind_; }
    bool IsExtension() const noexcept { return method_ && method_->isExtension; }

    // Find the object and the member; none of any kind raises ReflectionException.
    void Reflect() override;
    // Read the field or property, or call the method with the arguments.
    MemberValue GetValue(const std::vector<MemberValue>& arguments = {});
    template <class T>
    T GetValueAs(const std::vector<MemberValue>& arguments = {}) {
        return MemberValueAs<T>(GetValue(arguments), GetName());
    }
    // Return the MemberValue alternative of the variable or of the method's result.
    std::size_t GetMemberType() const;

  private:
    MemberKind kind_ = MemberKind::None;
    std::shared_ptr<const MemberAccessor> variable_;
    std::shared_ptr<const MethodAccessor> method_;
};

}  // namespace timecontrol
