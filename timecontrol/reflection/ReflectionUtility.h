#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace timecontrol {

// The run-time helpers of the reflection library.
class ReflectionUtility {
  public:
    // Return whether a and b share a bit, both taken as 64-bit integers (flags of an
    // enumeration or plain integers; a negative value is sign-extended).
    template <class A, class B>
    requires(std::is_integral_v<A> || std::is_enum_v<A>) &&
        (std::is_integral_v<B> || std::is_enum_v<B>)static constexpr bool HasFlag(A a,
                                                                                  B b) noexcept {
        return (Bits(a) & Bits(b)) != 0;
    }

    // Return the type of the name: a value a member can hold, by the name messages give it
    // ("float", "Vector3"), else a class that registered members, by its full name
    // ("engine::Transform") or its own ("Transform"). An unknown name raises
    // ReflectionException naming it.
    static const std::type_info& TypeFromName(std::string_view name);
    // Return the MemberValue alternative that holds values of the type, if one does.
    static std::optional<std::size_t> ValueIndexOf(const std::type_info& type);

  private:
    template <class T>
    static constexpr std::uint64_t Bits(T value) noexcept {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<std::uint64_t>(
                static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value)));
        } else {
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        }
    }
};

}  // namespace timecontrol
