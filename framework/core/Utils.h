#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/util/Random.h"
#include "engine/util/Version.h"

namespace engine {
class Component;
class Font;
}  // namespace engine

namespace orvo {

// Small shared helpers of the framework: number and colour formatting, vector and colour
// arithmetic, eased interpolation and lenient text parsing.
class Utils {
  public:
    // The smallest size of a button's hit area, in world units.
    static constexpr engine::Vector2 MinTouchSize{90.0f, 90.0f};
    // Separator between digit groups of FormatNumber.
    static constexpr std::string_view kGroupSeparator = ",";
    // Suffix of FormatNumber for numbers counted in millions.
    static constexpr std::string_view kMillionSuffix = "M";

    // Return the one generator behind every random choice of the framework and the game, created
    // on first use (from the clock, or from the default seed when one is set).
    static engine::Random& SharedRandom();
    // Return the number with digit groups ("9,999,999"); from 10,000,000 on, the whole millions
    // and the suffix ("12M").
    static std::string FormatNumber(std::int32_t value);
    // Return the colour with its alpha replaced.
    static constexpr engine::Color WithAlpha(engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }
    // Return the component-wise sum.
    static constexpr engine::Vector3 AddVectors(engine::Vector3 a, engine::Vector3 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    // Return a with x and y increased by b.
    static constexpr engine::Vector3 AddVector2(engine::Vector3 a, engine::Vector2 b) {
        return {a.x + b.x, a.y + b.y, a.z};
    }
    // Return the component-wise sum.
    static constexpr engine::Vector2 AddVectors2D(engine::Vector2 a, engine::Vector2 b) {
        return {a.x + b.x, a.y + b.y};
    }
    // Return (a.x + b.x, a.y + b.y, z).
    static constexpr engine::Vector3 AddVectors2DWithZ(engine::Vector2 a, engine::Vector2 b,
                                                       float z) {
        return {a.x + b.x, a.y + b.y, z};
    }
    // Parse "major.minor[.build[.revision]]"; malformed text raises the version parse error.
    static engine::Version ParseVersion(std::string_view text) {
        return engine::Version::Parse(text);
    }
    // Blend value into state (10 % new, 90 % old), store it, and return the midpoint of the new and
    // the old state.
    static float Smooth(float value, float& state);
    // Return "RRGGBBAA" in upper-case hex, each channel clamped to 0..1 and truncated to 8 bits.
    static std::string ColorToHex(engine::Color color);
    // Interpolate with sin(t * pi / 2), t clamped to 0..1: fast start, soft end.
    static float CurveLerp(float a, float b, float t);
    // Interpolate with 1 - cos(t * pi / 2), t clamped to 0..1: soft start.
    static float EaseInLerp(float a, float b, float t);
    // Interpolate with t^2 (3 - 2t), t clamped to 0..1.
    static float SmoothStepLerp(float a, float b, float t);
    // Interpolate with t^3 (t (6t - 15) + 10), t clamped to 0..1.
    static float SmootherStepLerp(float a, float b, float t);
    // Return the colour with red, green and blue raised by amount, clamped to 0..1.
    static engine::Color Brighten(engine::Color color, float amount);
    // Parse a number leniently: ',' counts as the decimal point; surrounding white space, a sign
    // (leading, trailing or parentheses), an exponent and a currency sign are allowed. The fallback
    // when the text is not such a number or does not fit a float.
    static float ParseFloat(std::string_view text, float fallback);
    // Parse a decimal int with optional surrounding white space and sign; the fallback otherwise.
    static std::int32_t ParseInt(std::string_view text, std::int32_t fallback);

    // Tags of the press and pop tweens; each animation stops both first, so they never overlap.
    static constexpr int kPopTag = 69;
    static constexpr int kPressTag = 96;
    // The name of the objects FloatingText makes.
    static constexpr std::string_view kFloatingTextName = "FloatingText";
    // The animations below are built from tweens and text labels, which build on this layer;
    // they are defined beside the label (framework/ui/UtilsAnimations.cpp) so that this file
    // stays below them.
    //
    // Squeeze the target's object to 0.8 in x and y, then spring it back to 1.
    static void PressAnimation(engine::Component& target);
    // Swell the target's object to 1.2 in x and y, then spring it back to 1.
    static void PopAnimation(engine::Component& target);
    // Show the text at a world position as a new label that rises by rise and fades out over
    // 1.5 s, then is destroyed.
    static void FloatingText(const std::string& text, std::shared_ptr<engine::Font> font,
                             int fontSize, engine::Color color, engine::Vector3 position,
                             float rise);
};

// Return min when value compares below min, else max when it compares above max, else value.
template <typename T>
constexpr T Clamp(const T& value, const T& min, const T& max) {
    if (value < min) return min;
    if (max < value) return max;
    return value;
}

// Shuffle a list in place with the shared generator: each element from the end is swapped with a
// random one at or before it. Lists of fewer than two elements draw no number.
template <typename List>
void Shuffle(List& list) {
    auto n = static_cast<std::int32_t>(list.size());
    while (n >= 2) {
        const std::int32_t d = Utils::SharedRandom().Next(n);
        --n;
        using std::swap;
        swap(list[static_cast<std::size_t>(d)], list[static_cast<std::size_t>(n)]);
    }
}

// Return a when t clamped to 0..1 is below 0.5, else b: a step between values that cannot blend.
template <typename T>
constexpr const T& PickOneOfTwo(const T& a, const T& b, float t) {
    return engine::Mathf::Clamp01(t) < 0.5f ? a : b;
}

}  // namespace orvo
