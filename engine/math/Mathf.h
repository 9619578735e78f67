#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Scalar math with the semantics the game was tuned against: clamping Lerp, Clamp that never
// asserts, Sign(0) = 1, rounding half to even, and int conversions that never invoke undefined
// behaviour (NaN and out-of-range values give INT32_MIN, as the original platform's truncating
// conversion did).
struct Mathf {
    static constexpr float PI = 3.14159274f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    // The smallest positive float (a denormal), as the original used for "nearly zero".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // Return min when value < min, else max when value > max, else value (min > max allowed).
    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    // Return min when value < min, else max when value > max, else value (min > max allowed).
    static constexpr int Clamp(int value, int min, int max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    // Return the value clamped to 0..1.
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // Interpolate from a to b by t clamped to 0..1.
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Interpolate from a to b by t without clamping.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Return where value lies between a and b as a fraction clamped to 0..1 (0 when a == b).
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Interpolate angles in degrees by t clamped to 0..1, the short way round.
    static float LerpAngle(float a, float b, float t);
    // Move current towards target by at most maxDelta (a negative delta moves away).
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Move an angle in degrees towards target by at most maxDelta, the short way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Return the shortest difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Wrap t into 0..length.
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Bounce t between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Hermite interpolation from `from` to `to` by t clamped to 0..1.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring towards target; updates currentVelocity.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // Return whether two floats are equal within a relative tolerance.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    // Return 1 for values >= 0 (zero included), else -1.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static constexpr float Abs(float f) { return f < 0.0f ? -f : (f == 0.0f ? 0.0f : f); }
    // Return |value|; the most negative int has no positive counterpart and raises
    // OverflowException.
    static int Abs(int value);
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    // Round to the nearest integer, halves to the even neighbour.
    static float Round(float f);
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Round half to even, then convert (NaN and out-of-range values give INT32_MIN).
    static int RoundToInt(float f) { return ToInt(Round(f)); }
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }
    // Truncate toward zero (NaN and out-of-range values give INT32_MIN).
    static constexpr int ToInt(float f) { return ToInt(static_cast<double>(f)); }
    // Truncate toward zero (NaN and out-of-range values give INT32_MIN).
    static constexpr int ToInt(double d) {
        // Every comparison with NaN is false, so the range test excludes it too.
        if (d > -2147483649.0 && d < 2147483648.0) return static_cast<int>(d);
        return std::numeric_limits<int>::min();
    }
    // Truncate toward zero (NaN and out-of-range values give INT64_MIN).
    static constexpr std::int64_t ToLong(double d) {
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
            return static_cast<std::int64_t>(d);
        }
        return std::numeric_limits<std::int64_t>::min();
    }

    // Return the smallest power of two >= value (0 for 0 and negatives; wraps above 2^30).
    static int NextPowerOfTwo(int value);
    // Return whether value has at most one bit set (true for 0, as the original).
    static constexpr bool IsPowerOfTwo(int value) {
        const auto v = static_cast<std::uint32_t>(value);
        return (v & (v - 1u)) == 0u;
    }
};

}  // namespace engine
