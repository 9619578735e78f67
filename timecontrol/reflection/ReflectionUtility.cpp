/*
 * Maps type names to run-time types and those to MemberValue indices, using one table built from
 * the variant's own alternatives.
 */
#include "timecontrol/reflection/ReflectionUtility.h"

#include <array>
#include <string>
#include <variant>

#include "timecontrol/reflection/MemberRegistry.h"
#include "timecontrol/reflection/MemberValue.h"
#include "timecontrol/reflection/ReflectionException.h"

namespace timecontrol {
namespace {

// The pointer parameter serves only to deduce the alternatives; it is never dereferenced, so null
// will do.
template <class... T>
constexpr std::array<const std::type_info*, sizeof...(T)> TypesOf(const std::variant<T...>*) {
    // Expansion keeps declaration order, so entry 2 describes the alternative whose index() is 2.
    return {&typeid(T)...};
}

const auto& ValueTypes() {
    static constexpr auto types = TypesOf(static_cast<const MemberValue*>(nullptr));
    return types;
}

}  // namespace

std::optional<std::size_t> ReflectionUtility::ValueIndexOf(const std::type_info& type) {
    const auto& types = ValueTypes();
    // Index 0 is no value, not a type a member or a parameter holds.
    for (std::size_t i = 1; i < types.size(); ++i) {
        // Compares the type_info objects, as their addresses may differ for one type.
        if (*types[i] == type) return i;
    }
    return std::nullopt;
}

const std::type_info& ReflectionUtility::TypeFromName(std::string_view name) {
    const auto& types = ValueTypes();
    // Value names are tried first and so win over a registered class of the same name.
    for (std::size_t i = 1; i < types.size(); ++i) {
        if (name == MemberValueTypeName(i)) return *types[i];
    }
    if (const std::type_info* type = MemberRegistry::FindClass(name)) return *type;
    throw ReflectionException("No type is known by the name " + std::string(name));
}

}  // namespace timecontrol
