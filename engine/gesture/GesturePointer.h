#pragma once

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;

// One finger (or the mouse) as a gesture sees it; positions in pixels from the bottom left.
struct GesturePointer {
    // Unique for each press, whatever its source.
    int id = 0;
    Vector2 position;
    // Where it was before this frame's move.
    Vector2 previousPosition;
    Vector2 pressPosition;
    // The camera its press was hit-tested through.
    Handle<Camera> camera;
};

}  // namespace engine
