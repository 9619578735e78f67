#pragma once

#include "framework/tween/MoveByAction.h"

namespace orvo {

// Moves to a destination along a curve: one axis follows t raised to a power, the other the
// square root of t (x takes the power when powerOnX, else y does). z jumps to its destination
// at the first update.
class CurvedMoveAction : public MoveByAction {
  public:
    CurvedMoveAction(int space, bool powerOnX, engine::Vector3 destination, float power,
                     float duration)
        : MoveByAction(space, destination, NonZeroMask(destination), duration),
          destination(destination),
          power(power),
          powerOnX(powerOnX) {}
    CurvedMoveAction(int space, bool powerOnX, float x, float y, float z, float power,
                     float duration)
        : CurvedMoveAction(space, powerOnX, engine::Vector3{x, y, z}, power, duration) {}

    void StartWithTarget(ActionTarget& target) override;
    void Update(float t) override;

  protected:
    engine::Vector3 destination;
    float power;
    bool powerOnX;
};

}  // namespace orvo
