#include "timecontrol/reflection/MemberRegistry.h"

#include <vector>

#include <iterator>

namespace timecontrol {

namespace {

std::vector<std::shared_ptr<MemberAccessor>>& Accessors() {
    static std::vector<std::shared_ptr<MemberAccessor>> accessors;
    return accessors;
}

}  // namespace

const char* MemberValueTypeName(const MemberValue& value) {
    static constexpr const char* names[] = {"no value", "bool",    "int",        "float", "double",
                                            "Vector2",  "Vector3", "Quaternion", "Color", "string"};
    static_assert(std::size(names) == std::variant_size_v<MemberValue>);
    return names[value.index()];
}

void MemberRegistry::Add(std::shared_ptr<MemberAccessor> accessor) {
    for (auto& existing : Accessors()) {
        if (existing->name == accessor->name && *existing->owner == *accessor->owner) {
            existing = std::move(accessor);
            return;
        }
    }
    Accessors().push_back(std::move(accessor));
}

std::shared_ptr<const MemberAccessor> MemberRegistry::Find(engine::Object& object,
                                                           std::string_view name) {
    for (const auto& accessor : Accessors()) {
        if (accessor->name == name && accessor->matches(object)) return accessor;
    }
    return nullptr;
}

}  // namespace timecontrol
