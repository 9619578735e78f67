#pragma once

#include "engine/math/Vector3.h"
#include "framework/tween/ActionMasks.h"
#include "framework/tween/IntervalAction.h"

namespace orvo {

// Grows the local scale by an offset added to the scale found at start.
class ScaleByAction : public IntervalAction {
  public:
    // The mask is the non-zero mask of the offset.
    ScaleByAction(engine::Vector3 offset, float duration)
        : ScaleByAction(offset, NonZeroMask(offset), duration) {}
    ScaleByAction(float x, float y, float z, float duration)
        : ScaleByAction(engine::Vector3{x, y, z}, duration) {}
    // Offset (x, y, 0).
    ScaleByAction(float x, float y, float duration)
        : ScaleByAction(engine::Vector3{x, y, 0.0f}, duration) {}
    // Offset (s, s, s) on the masked axes.
    ScaleByAction(int axisMask, float s, float duration)
        : ScaleByAction(engine::Vector3{s, s, s}, axisMask, duration) {}

    void StartWithTarget(ActionTarget& target) override;
    void Update(float t) override;

  protected:
    ScaleByAction(engine::Vector3 offset, int axisMask, float duration)
        : IntervalAction(duration), offset(offset), axisMask(axisMask) {}

    engine::Vector3 start;
    engine::Vector3 offset;
    int axisMask;
    // The scale at progress 1: start + offset, or a scale-to's destination.
    engine::Vector3 end;
};

}  // namespace orvo
