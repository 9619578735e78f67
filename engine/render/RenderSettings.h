#pragma once

#include "engine/math/Color.h"

namespace engine {

// Scene-wide lighting values; shaders read the ambient light as the global `_AmbientLight`.
class RenderSettings {
  public:
    static Color ambientLight() noexcept { return ambientLight_; }
    static void SetAmbientLight(Color colour) noexcept { ambientLight_ = colour; }
    static void Reset() noexcept { ambientLight_ = kDefaultAmbient; }

  private:
    static constexpr Color kDefaultAmbient{0.2f, 0.2f, 0.2f, 1.0f};
    static inline Color ambientLight_ = kDefaultAmbient;
};

}  // namespace engine
