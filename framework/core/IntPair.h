#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace orvo {

// A pair of 32-bit ints, compared by value.
struct IntPair {
    std::int32_t first = 0;
    std::int32_t second = 0;

    constexpr IntPair() = default;
    constexpr IntPair(std::int32_t first, std::int32_t second) : first(first), second(second) {}

    // Return whether both ints are equal.
    constexpr bool Equals(const IntPair& other) const {
        return first == other.first && second == other.second;
    }
    constexpr bool operator==(const IntPair& other) const { return Equals(other); }
    // Return first + second, wrapping instead of overflowing.
    constexpr std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(first) +
                                         static_cast<std::uint32_t>(second));
    }
    // Return "(first, second)".
    std::string ToString() const;
};

}  // namespace orvo

template <>
struct std::hash<orvo::IntPair> {
    std::size_t operator()(const orvo::IntPair& pair) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(pair.GetHashCode()));
    }
};
