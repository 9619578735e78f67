#pragma once

#include "engine/math/Vector3.h"
#include "framework/tween/ActionMasks.h"
#include "framework/tween/IntervalAction.h"

namespace orvo {

// Turns the Euler angles of a space (kSpaceSelf local, else world) by an offset in degrees.
class RotateByAction : public IntervalAction {
  public:
    // The mask is the non-zero mask of the offset.
    RotateByAction(int space, engine::Vector3 offset, float duration)
        : RotateByAction(space, offset, NonZeroMask(offset), duration) {}
    RotateByAction(int space, float x, float y, float z, float duration)
        : RotateByAction(space, engine::Vector3{x, y, z}, duration) {}

    void StartWithTarget(ActionTarget& target) override;
    void Update(float t) override;

  protected:
    RotateByAction(int space, engine::Vector3 offset, int axisMask, float duration)
        : IntervalAction(duration), offset(offset), space(space), axisMask(axisMask) {}

    engine::Vector3 start;
    engine::Vector3 offset;
    int space;
    int axisMask;
    // The angles at progress 1: start + offset, or for a rotate-to the destination's angle on
    // the side the turn ends (destination plus whole turns).
    engine::Vector3 end;
};

}  // namespace orvo
