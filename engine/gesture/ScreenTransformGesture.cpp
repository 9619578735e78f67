/*
 * Reports a drag as the plain pixel difference of two centres: (10, 5) to (14, 5) gives (4, 0, 0).
 */
#include "engine/gesture/ScreenTransformGesture.h"

namespace engine {

Vector3 ScreenTransformGesture::PositionDeltaOf(Vector2 previousCentre, Vector2 centre) const {
    const Vector2 delta = centre - previousCentre;
    return {delta.x, delta.y, 0.0f};
}

}  // namespace engine
