#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/ObjectRegistry.h"

namespace engine {

class Object;

namespace detail {
[[noreturn]] void ThrowDeadHandle(const std::type_info& type);
}  // namespace detail

// A weak reference to an engine object. It reads as null once the object is freed (after its
// Destroy took effect), so it may be kept across frames where a raw pointer may not.
template <class T>
class Handle {
  public:
    constexpr Handle() noexcept = default;
    constexpr Handle(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)
    Handle(T* object) noexcept                    // NOLINT(google-explicit-constructor)
        : id_(object != nullptr ? IdOf(object) : ObjectRegistry::Id{}) {}
    // Widen a handle of a derived class.
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
    noexcept  // NOLINT(google-explicit-constructor)
        : id_(other.id()) {}

    // Return the object, or null when it was freed or never set.
    T* Get() const noexcept { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
    // Return the object; a freed object raises NullReferenceException.
    T* operator->() const {
        T* object = Get();
        if (object == nullptr) detail::ThrowDeadHandle(typeid(T));
        return object;
    }
    T& operator*() const { return *operator->(); }
    // Return whether the object is alive (the engine's null test).
    explicit operator bool() const noexcept { return Get() != nullptr; }
    bool IsNull() const noexcept { return Get() == nullptr; }
    // Return the object cast to U, or null when it is freed or of another class.
    template <class U>
    U* As() const noexcept {
        return dynamic_cast<U*>(Get());
    }

    // Return the slot id the handle names.
    ObjectRegistry::Id id() const noexcept { return id_; }
    void Reset() noexcept { id_ = {}; }

    // Two handles are equal when they name the same object; all dead handles equal null.
    friend bool operator==(const Handle& a, const Handle& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) noexcept { return a.Get() == b; }
    friend bool operator==(const Handle& a, std::nullptr_t) noexcept { return a.IsNull(); }

  private:
    static ObjectRegistry::Id IdOf(const T* object) noexcept;

    ObjectRegistry::Id id_{};
};

}  // namespace engine
