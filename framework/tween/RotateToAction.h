#pragma once

#include "framework/tween/RotateByAction.h"

namespace orvo {

// Which way a rotate-to turns; other values apply no direction rule.
enum class RotationDirection : int {
    Decreasing = 0,  // the angle only decreases
    Increasing = 1,  // the angle only increases
    Shortest = 2,
};

// Turns the masked Euler angles of a space to a destination, the way the direction says.
class RotateToAction : public RotateByAction {
  public:
    RotateToAction(RotationDirection direction, int space, int axisMask,
                   engine::Vector3 destination, float duration)
        : RotateByAction(space, destination, axisMask, duration),
          destination(destination),
          direction(direction) {}
    RotateToAction(RotationDirection direction, int space, int axisMask, float x, float y, float z,
                   float duration)
        : RotateToAction(direction, space, axisMask, engine::Vector3{x, y, z}, duration) {}

    void StartWithTarget(ActionTarget& target) override;

    // Return the turn in degrees from an angle to a destination angle (the start angle is first
    // reduced to one turn, keeping its sign, and written back).
    static float Turn(float& startAngle, float destination, RotationDirection direction);

  protected:
    engine::Vector3 destination;
    RotationDirection direction;
};

}  // namespace orvo
