#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

namespace engine {

// Bits of the per-frame messages a MonoBehaviour class overrides; only those classes join the
// matching phase lists, so components that do not use a message cost nothing in its phase.
enum MessageBits : std::uint8_t {
    kMessageStart = 1u << 0,
    kMessageFixedUpdate = 1u << 1,
    kMessageUpdate = 1u << 2,
    kMessageLateUpdate = 1u << 3,
    kMessageOnGUI = 1u << 4,
    kIsMonoBehaviour = 1u << 7,  // not a message: the class derives from MonoBehaviour
};

// What the engine knows of one component class: an id for the per-type index, the messages it
// overrides and a way to test, without an instance, whether it derives from another class.
struct ComponentType {
    std::uint32_t id;
    std::uint8_t messages;
    const std::type_info& info;
    // Throws a null pointer of the class; catching it as U* tells that the class derives
    // from U (an exception handler matches by unambiguous public derivation).
    void (*throwPointer)();

    // Return the readable class name ("orvo::Game").
    std::string Name() const;
};

namespace detail {
std::uint32_t NextComponentTypeId() noexcept;
std::string DemangledName(const std::type_info& info);
}  // namespace detail

// Return the descriptor of component class T.
template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type{detail::NextComponentTypeId(),
                                    T::template EngineMessageMask<T>(), typeid(T),
                                    [] { throw static_cast<T*>(nullptr); }};
    return type;
}

// One query class U of the per-type index: an id and the derivation test against it.
struct ComponentQuery {
    std::uint32_t id;
    bool (*matches)(const ComponentType& type);
};

namespace detail {
std::uint32_t NextComponentQueryId() noexcept;
}  // namespace detail

// Return the query descriptor for class U.
template <class U>
const ComponentQuery& ComponentQueryOf() {
    static const ComponentQuery query{detail::NextComponentQueryId(),
                                      [](const ComponentType& type) {
                                          try {
                                              type.throwPointer();
                                          } catch (U*) {
                                              return true;
                                          } catch (...) {
                                          }
                                          return false;
                                      }};
    return query;
}

}  // namespace engine
