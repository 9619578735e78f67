#pragma once

#include "engine/gesture/TransformGestureBase.h"

namespace engine {

// A drag and pinch in screen space: position deltas are pixels (z = 0).
class ScreenTransformGesture : public TransformGestureBase {
  protected:
    Vector3 PositionDeltaOf(Vector2 previousCentre, Vector2 centre) const override;
};

}  // namespace engine
