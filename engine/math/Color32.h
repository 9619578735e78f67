#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

// A colour of 8-bit channels (textures, vertex colours).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, times 255, truncated.
    constexpr Color32(Color c)  // NOLINT(google-explicit-constructor)
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const {  // NOLINT(google-explicit-constructor)
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // Interpolate by t clamped to 0..1; channels truncate.
    static constexpr Color32 Lerp(Color32 a, Color32 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Interpolate by t; channels truncate and wrap to 8 bits as the original's byte casts do.
    static constexpr Color32 LerpUnclamped(Color32 a, Color32 b, float t) {
        return {Channel(a.r, b.r, t), Channel(a.g, b.g, t), Channel(a.b, b.b, t),
                Channel(a.a, b.a, t)};
    }

    friend constexpr bool operator==(Color32, Color32) = default;

  private:
    // Clamp01 passes NaN through; it reads as 0 instead of reaching an undefined cast.
    static constexpr std::uint8_t ToByte(float c) {
        const float clamped = c != c ? 0.0f : Mathf::Clamp01(c);
        return static_cast<std::uint8_t>(clamped * 255.0f);
    }
    static constexpr std::uint8_t Channel(std::uint8_t from, std::uint8_t to, float t) {
        const float value = static_cast<float>(from) + static_cast<float>(to - from) * t;
        return static_cast<std::uint8_t>(static_cast<std::uint32_t>(Mathf::ToInt(value)));
    }
};

}  // namespace engine
