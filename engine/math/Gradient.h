#pragma once

#include <array>
#include <span>

#include "engine/math/Color.h"

namespace engine {

// A colour key of a gradient: colour (alpha ignored) at time 0..1.
struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

// An alpha key of a gradient: alpha at time 0..1.
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

// A colour that changes over a time of 0..1, blended linearly between keys; colour and alpha
// have keys of their own. Plain data with no allocation, so systems copy it freely.
class Gradient {
  public:
    static constexpr int kMaxKeys = 8;

    // Opaque white throughout.
    Gradient();
    // Blend from one colour (with its alpha) at time 0 to another at time 1.
    Gradient(Color start, Color end);

    // Replace the keys; each list needs 1..kMaxKeys keys (ArgumentException otherwise). Times
    // are clamped to 0..1 and the keys ordered by time (equal times keep their order).
    void SetKeys(std::span<const GradientColorKey> colorKeys,
                 std::span<const GradientAlphaKey> alphaKeys);
    std::span<const GradientColorKey> colorKeys() const {
        return {colorKeys_.data(), static_cast<std::size_t>(colorCount_)};
    }
    std::span<const GradientAlphaKey> alphaKeys() const {
        return {alphaKeys_.data(), static_cast<std::size_t>(alphaCount_)};
    }

    // Return the colour at time (clamped to 0..1); before the first key and after the last the
    // end keys hold.
    Color Evaluate(float time) const;

  private:
    std::array<GradientColorKey, kMaxKeys> colorKeys_{};
    std::array<GradientAlphaKey, kMaxKeys> alphaKeys_{};
    int colorCount_ = 0;
    int alphaCount_ = 0;
};

}  // namespace engine
