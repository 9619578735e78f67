/*
 * Holds a gradient as two separate key tracks, colour and alpha, in fixed arrays with a count
 * each. SetKeys checks, copies, clamps and sorts the keys; Evaluate then blends each track on its
 * own and joins the results. Both constructors go through SetKeys, so each track has at least one
 * key, which Blend needs for front() and back().
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

void CheckCount(std::size_t count, const char* what) {
    if (count < 1 || count > static_cast<std::size_t>(Gradient::kMaxKeys)) {
        throw ArgumentException(std::string("Gradient::SetKeys: ") + std::to_string(count) + " " +
                                what + " keys (1 to 8 allowed)");
    }
}

// Clamp01 lets NaN through, and a NaN time would break the ordering that the sort relies on.
float ClampTime(float time) {
    return std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
}

// Blend the value of the keys around time; keys are sorted by time.
template <class Key, class Value, class Get>
Value Blend(std::span<const Key> keys, float time, Get get) {
    if (time <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after time ends the segment: between keys at 0.2 and 0.6, time 0.3
        // gives t = 0.25. Two keys at the same time make a hard step, where that exact time reads
        // the earlier key and later times blend from the second.
        if (time <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * t;
        }
    }
    return get(keys.back());
}

}  // namespace

Gradient::Gradient() : Gradient(Color::white, Color::white) {}

Gradient::Gradient(Color start, Color end) {
    const GradientColorKey colors[] = {{start, 0.0f}, {end, 1.0f}};
    // The alphas need keys of their own because Evaluate ignores the alpha of colour keys.
    const GradientAlphaKey alphas[] = {{start.a, 0.0f}, {end.a, 1.0f}};
    SetKeys(colors, alphas);
}

void Gradient::SetKeys(std::span<const GradientColorKey> colorKeys,
                       std::span<const GradientAlphaKey> alphaKeys) {
    // Both counts are checked before anything is written, so a throw leaves the old keys intact.
    CheckCount(colorKeys.size(), "colour");
    CheckCount(alphaKeys.size(), "alpha");
    colorCount_ = static_cast<int>(colorKeys.size());
    alphaCount_ = static_cast<int>(alphaKeys.size());
    std::copy(colorKeys.begin(), colorKeys.end(), colorKeys_.begin());
    std::copy(alphaKeys.begin(), alphaKeys.end(), alphaKeys_.begin());
    for (auto& key : colorKeys_)
        key.time = ClampTime(key.time);
    for (auto& key : alphaKeys_)
        key.time = ClampTime(key.time);
    // Only the used slots are sorted; slots past the count may hold old keys, which the accessors
    // leave out.
    std::stable_sort(colorKeys_.begin(), colorKeys_.begin() + colorCount_,
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.begin() + alphaCount_,
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    const float t = ClampTime(time);
    Color color = Blend<GradientColorKey, Color>(colorKeys(), t, [](const GradientColorKey& key) {
        return Color(key.color.r, key.color.g, key.color.b, 0.0f);
    });
    color.a = Blend<GradientAlphaKey, float>(alphaKeys(), t,
                                             [](const GradientAlphaKey& key) { return key.alpha; });
    return color;
}

}  // namespace engine
