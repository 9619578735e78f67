#pragma once

#include "engine/gesture/TransformGestureBase.h"

namespace engine {

// A drag and pinch in world space: position deltas lie on the plane through the object that
// faces the camera its first pointer was pressed through.
class TransformGesture : public TransformGestureBase {
  protected:
    Vector3 PositionDeltaOf(Vector2 previousCentre, Vector2 centre) const override;
};

}  // namespace engine
