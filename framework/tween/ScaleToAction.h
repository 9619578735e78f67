#pragma once

#include "framework/tween/ScaleByAction.h"

namespace orvo {

// Scales the masked axes of the local scale to a destination.
class ScaleToAction : public ScaleByAction {
  public:
    ScaleToAction(int axisMask, engine::Vector3 destination, float duration)
        : ScaleByAction(destination, axisMask, duration), destination(destination) {}
    ScaleToAction(int axisMask, float x, float y, float z, float duration)
        : ScaleToAction(axisMask, engine::Vector3{x, y, z}, duration) {}
    // Destination (x, y, 0) on x and y.
    ScaleToAction(float x, float y, float duration)
        : ScaleToAction(AxisMask::XY, engine::Vector3{x, y, 0.0f}, duration) {}
    // Destination (s, s, s) on the masked axes.
    ScaleToAction(int axisMask, float s, float duration)
        : ScaleToAction(axisMask, engine::Vector3{s, s, s}, duration) {}

    void StartWithTarget(ActionTarget& target) override;

  protected:
    engine::Vector3 destination;
};

}  // namespace orvo
