/*
 * Stores colour and alpha keys sorted by time and evaluates the two lists independently, joining
 * the results into one colour. Blend does the lookup for both through a member pointer, and relies
 * on the order SetKeys establishes.
 */
#include "engine/particles/Gradient.h"

#include <algorithm>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

constexpr std::size_t kMaxKeys = 8;

template <class Key, class Value>
Value Blend(const std::vector<Key>& keys, float time, Value Key::*field) {
    if (keys.empty()) return Value{};
    if (time <= keys.front().time) return keys.front().*field;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            // Keys at 0.2 and 0.6 with time 0.3 give t = 0.25, a quarter of the way from a to b.
            return a.*field + (b.*field - a.*field) * t;
        }
    }
    return keys.back().*field;
}

}  // namespace

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    // Checked before anything is stored, so a refused call leaves the old keys in place.
    if (colorKeys.size() > kMaxKeys || alphaKeys.size() > kMaxKeys)
        throw ArgumentException("Gradient: at most 8 colour and 8 alpha keys");
    // Stability matters for keys at equal times: their given order decides which side of the jump
    // each colour holds.
    std::stable_sort(colorKeys.begin(), colorKeys.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                     [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    Color colour = colorKeys_.empty() ? Color::white : Blend(colorKeys_, time, &ColorKey::color);
    colour.a = alphaKeys_.empty() ? 1.0f : Blend(alphaKeys_, time, &AlphaKey::alpha);
    return colour;
}

}  // namespace engine
