#pragma once

#include "engine/math/Vector3.h"
#include "framework/tween/ActionMasks.h"
#include "framework/tween/IntervalAction.h"

namespace orvo {

// Moves along a straight line by an offset while hopping: each of the jumps is a parabola whose
// peak is height above the line. z takes its full offset at the first update.
class JumpByAction : public IntervalAction {
  public:
    // Fewer than 1 jump is stored as 1.
    JumpByAction(int space, int jumps, engine::Vector3 offset, float height, float duration)
        : IntervalAction(duration),
          jumps(jumps < 1 ? 1 : jumps),
          height(height),
          offset(offset),
          space(space) {}
    JumpByAction(int space, int jumps, float x, float y, float z, float height, float duration)
        : JumpByAction(space, jumps, engine::Vector3{x, y, z}, height, duration) {}

    void StartWithTarget(ActionTarget& target) override;
    void Update(float t) override;

  protected:
    int jumps;
    float height;
    engine::Vector3 start;
    engine::Vector3 offset;
    int space;
    // Where the jump lands: start + offset, or a jump-to's destination.
    engine::Vector3 end;
};

}  // namespace orvo
