#pragma once

#include <cstddef>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"

namespace engine {

// Lines that code draws to see what it computes (construction lines, rays). A line drawn in a
// frame is drawn once, over everything, by every camera of that frame's rendering; then it is
// gone. Main thread only.
class DebugLines {
  public:
    struct Line {
        Vector3 start;
        Vector3 end;
        Color32 color;
    };

    // More lines than this between two renderings (nothing renders them, or code draws in a
    // loop) are dropped, so the list cannot grow without bound.
    static constexpr std::size_t MaxLines = 1 << 16;

    // Draw a line between two world points in the colour for the frame being made.
    static void Draw(const Vector3& start, const Vector3& end, const Color& color);
    // Return the lines drawn since the last rendering.
    static std::span<const Line> Lines();
    // Forget the lines (the renderer does after each frame).
    static void Clear();
};

}  // namespace engine
