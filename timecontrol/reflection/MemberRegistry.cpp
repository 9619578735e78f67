/*
 * Keeps two lists for the whole program, one of fields and properties and one of methods, and
 * answers lookups by name with plain scans in registration order. Registering an entry again
 * overwrites its slot instead of adding a second one, so its place in that order is kept. Lookups
 * hand out shared pointers, so an accessor already held stays valid after its slot is overwritten.
 */
#include "timecontrol/reflection/MemberRegistry.h"

#include <typeinfo>
#include <vector>

#include <iterator>

namespace timecontrol {

namespace {

// The list is built on the first call, so classes may register from static initializers in
// whatever order those run.
std::vector<std::shared_ptr<MemberAccessor>>& Accessors() {
    static std::vector<std::shared_ptr<MemberAccessor>> accessors;
    return accessors;
}

std::vector<std::shared_ptr<MethodAccessor>>& Methods() {
    static std::vector<std::shared_ptr<MethodAccessor>> methods;
    return methods;
}

}  // namespace

const char* MemberValueTypeName(std::size_t index) {
    static constexpr const char* names[] = {"no value", "bool",    "int",        "float", "double",
                                            "Vector2",  "Vector3", "Quaternion", "Color", "string"};
    // This ties only the number of names to the variant; their order must be kept in step by hand.
    // Index 3, for example, must read "float".
    static_assert(std::size(names) == std::variant_size_v<MemberValue>);
    // An index past the table, such as std::variant_npos, gives "unknown" instead of reading out
    // of bounds.
    return index < std::size(names) ? names[index] : "unknown";
}

const char* MemberValueTypeName(const MemberValue& value) {
    return MemberValueTypeName(value.index());
}

void MemberRegistry::Add(std::shared_ptr<MemberAccessor> accessor) {
    for (auto& existing : Accessors()) {
        // The type_info objects are compared by value, as one type may have several of them at
        // different addresses.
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
        // A base class's accessor matches too, so if base and derived class share a name, the one
        // registered first wins.
        if (accessor->name == name && accessor->matches(object)) return accessor;
    }
    return nullptr;
}

void MemberRegistry::AddMethod(std::shared_ptr<MethodAccessor> method) {
    for (auto& existing : Methods()) {
        // The return type is not part of a method's identity. Overloads taking int and float have
        // parameter types {2} and {3}, so both stay.
        if (existing->name == method->name && *existing->owner == *method->owner &&
            existing->isExtension == method->isExtension &&
            existing->parameterTypes == method->parameterTypes) {
            existing = std::move(method);
            return;
        }
    }
    Methods().push_back(std::move(method));
}

std::vector<std::shared_ptr<const MethodAccessor>> MemberRegistry::FindMethods(
    engine::Object& object, std::string_view name) {
    std::vector<std::shared_ptr<const MethodAccessor>> found;
    // Two passes put class methods ahead of extensions, which lets the exact search in FindMethod
    // prefer a class method with the same parameters.
    for (bool extensions : {false, true}) {
        for (const auto& method : Methods()) {
            if (method->isExtension == extensions && method->name == name &&
                method->matches(object))
                found.push_back(method);
        }
    }
    return found;
}

const std::type_info* MemberRegistry::FindClass(std::string_view name) {
    std::vector<const std::type_info*> owners;
    for (const auto& accessor : Accessors())
        owners.push_back(accessor->owner);
    for (const auto& method : Methods())
        owners.push_back(method->owner);
    const std::type_info* unqualified = nullptr;
    for (const std::type_info* owner : owners) {
        const std::string full = engine::detail::DemangledName(*owner);
        // A full match returns at once, even when an earlier owner already matched without its
        // namespace.
        if (full == name) return owner;
        const std::size_t colon = full.rfind("::");
        if (unqualified == nullptr && colon != std::string::npos &&
            std::string_view(full).substr(colon + 2) == name)
            unqualified = owner;
    }
    return unqualified;
}

std::shared_ptr<const MethodAccessor> MemberRegistry::FindMethod(
    engine::Object& object, std::string_view name,
    const std::optional<ParameterTypes>& parameterTypes, std::string& error) {
    const std::string typeName = engine::detail::DemangledName(typeid(object));
    const auto methods = FindMethods(object, name);
    // An empty list of types is still a request for an exact match, namely the method without
    // parameters; only nullopt means any parameters.
    if (parameterTypes) {
        for (const auto& method : methods) {
            if (method->parameterTypes == *parameterTypes) return method;
        }
        std::string types;
        for (std::size_t index : *parameterTypes) {
            if (!types.empty()) types += ", ";
            types += MemberValueTypeName(index);
        }
        error = "No method " + typeName + "." + std::string(name) + "(" + types + ")";
        return nullptr;
    }
    // Methods of base classes count as well, so a name registered on both base and derived class
    // is ambiguous here.
    if (methods.size() == 1) return methods.front();
    error = methods.empty()
                ? "No method '" + std::string(name) + "' on " + typeName
                : "The method name '" + std::string(name) + "' of " + typeName + " is ambiguous";
    return nullptr;
}

}  // namespace timecontrol
