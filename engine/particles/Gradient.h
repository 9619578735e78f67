#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A colour that changes over 0..1: colour keys and alpha keys, each blended linearly between
// neighbours and held beyond the first and last.
class Gradient {
  public:
    struct ColorKey {
        Color color;
        float time;
    };
    struct AlphaKey {
        float alpha;
        float time;
    };

    // Set the keys; each list is kept sorted by time (at most 8 of each, as saved effects hold).
    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    Color Evaluate(float time) const;
    const std::vector<ColorKey>& colorKeys() const noexcept { return colorKeys_; }
    const std::vector<AlphaKey>& alphaKeys() const noexcept { return alphaKeys_; }

  private:
    std::vector<ColorKey> colorKeys_{{Color::white, 0.0f}, {Color::white, 1.0f}};
    std::vector<AlphaKey> alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace engine
