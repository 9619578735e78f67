/*
 * Integer grid vectors whose component arithmetic goes through three private helpers that compute
 * in uint32_t, so overflow wraps modulo 2^32. Lengths and distances take another path: they are
 * computed in double and narrowed to float at the end, so they do not wrap. Float vectors come in
 * through the floor, ceil and round conversions, and go back out through an implicit conversion.
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// A 2D vector of ints (grid cells). Arithmetic wraps on overflow, as the original's unchecked
// int arithmetic does, instead of being undefined.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    // Floats hold every int only up to 2^24 in magnitude, so larger cells may round: 16777217
    // becomes 16777216.
    constexpr operator Vector2() const {  // NOLINT(google-explicit-constructor)
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    float magnitude() const { return static_cast<float>(std::sqrt(SqrMagnitudeExact())); }
    // Wraps for long vectors, unlike magnitude(): (50000, 0) gives -1794967296, so compare squares
    // only while they fit in an int.
    constexpr int sqrMagnitude() const { return Add(Mul(x, x), Mul(y, y)); }

    static float Distance(Vector2Int a, Vector2Int b) {
        // Widening a.x first makes the subtraction happen in double, where the difference of any
        // two ints is exact.
        const double dx = static_cast<double>(a.x) - b.x;
        const double dy = static_cast<double>(a.y) - b.y;
        return static_cast<float>(std::sqrt(dx * dx + dy * dy));
    }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) {
        return {Mul(a.x, b.x), Mul(a.y, b.y)};
    }
    // Rounds towards negative infinity, so -0.5 lands in cell -1, where a plain cast would give 0.
    // NaN and out-of-range components become INT32_MIN.
    static Vector2Int FloorToInt(Vector2 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
    }
    static Vector2Int CeilToInt(Vector2 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
    }
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    static Vector2Int RoundToInt(Vector2 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
    }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
        return {Add(a.x, b.x), Add(a.y, b.y)};
    }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
        return {Sub(a.x, b.x), Sub(a.y, b.y)};
    }
    // INT32_MIN has no positive counterpart and stays INT32_MIN.
    friend constexpr Vector2Int operator-(Vector2Int a) { return {Sub(0, a.x), Sub(0, a.y)}; }
    friend constexpr Vector2Int operator*(Vector2Int a, int d) {
        return {Mul(a.x, d), Mul(a.y, d)};
    }
    friend constexpr Vector2Int operator*(int d, Vector2Int a) { return a * d; }
    // Exact comparison, without the tolerance Vector2 applies.
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) = default;
    Vector2Int& operator+=(Vector2Int o) { return *this = *this + o; }
    Vector2Int& operator-=(Vector2Int o) { return *this = *this - o; }

  private:
    static constexpr int Add(int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    static constexpr int Sub(int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    // The low 32 bits of a product are the same for signed and unsigned operands, so results that
    // fit keep their sign: -2 * 3 is still -6.
    static constexpr int Mul(int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    }
    double SqrMagnitudeExact() const {
        return static_cast<double>(x) * x + static_cast<double>(y) * y;
    }
};

// Defined outside the struct because its type is incomplete until the closing brace.
inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

}  // namespace engine
