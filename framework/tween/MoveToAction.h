#pragma once

#include "framework/tween/MoveByAction.h"

namespace orvo {

// Moves the masked axes of the position of a space to a destination.
class MoveToAction : public MoveByAction {
  public:
    MoveToAction(int space, int axisMask, engine::Vector3 destination, float duration)
        : MoveByAction(space, destination, axisMask, duration), destination(destination) {}
    MoveToAction(int space, int axisMask, float x, float y, float z, float duration)
        : MoveToAction(space, axisMask, engine::Vector3{x, y, z}, duration) {}
    // Destination (x, y, 0); x and y are written even when 0.
    MoveToAction(int space, float x, float y, float duration)
        : MoveToAction(space, AxisMask::XY, engine::Vector3{x, y, 0.0f}, duration) {}

    void StartWithTarget(ActionTarget& target) override;

  protected:
    engine::Vector3 destination;
};

}  // namespace orvo
