#pragma once

#include "framework/tween/MoveByAction.h"

namespace orvo {

// Moves to a random point of the ring between two radii around a centre (in the x-y plane,
// keeping the start's z), chosen anew at every start.
class RandomMoveAction : public MoveByAction {
  public:
    // The mask is the non-zero mask of the centre.
    RandomMoveAction(int space, engine::Vector3 center, float minRadius, float maxRadius,
                     float duration)
        : MoveByAction(space, center, NonZeroMask(center), duration),
          center(center),
          minRadius(minRadius),
          maxRadius(maxRadius) {}

    void StartWithTarget(ActionTarget& target) override;

  protected:
    engine::Vector3 center;
    float minRadius;
    float maxRadius;
};

}  // namespace orvo
