#pragma once

#include "engine/math/Vector3.h"
#include "framework/tween/ActionMasks.h"
#include "framework/tween/IntervalAction.h"

namespace orvo {

// Moves the position of a space (kSpaceSelf local, else world) by an offset from where the
// target was when started. Axes outside the mask are read and written back unchanged.
class MoveByAction : public IntervalAction {
  public:
    // The mask is the non-zero mask of the offset.
    MoveByAction(int space, engine::Vector3 offset, float duration)
        : MoveByAction(space, offset, NonZeroMask(offset), duration) {}
    MoveByAction(int space, float x, float y, float z, float duration)
        : MoveByAction(space, engine::Vector3{x, y, z}, duration) {}
    // Offset (x, y, 0); z is never written.
    MoveByAction(int space, float x, float y, float duration)
        : MoveByAction(space, engine::Vector3{x, y, 0.0f}, duration) {}

    void StartWithTarget(ActionTarget& target) override;
    void Update(float t) override;

    // Step on target, which the caller has found alive and running this action: the action
    // manager checks a target once for all its actions, so the step skips that check.
    void StepOnLiveTarget(ActionTarget& target, float dt) { Apply(target, Advance(dt)); }

  protected:
    void Apply(ActionTarget& target, float t) {
        // With every axis masked nothing of the current position survives: it need not be read.
        if (axisMask == AxisMask::All) {
            SetPosition(target, space, t == 1.0f ? end : start + offset * t);
        } else {
            UpdateMasked(target, t);
        }
    }

    // Apply progress t to the masked axes only: the others are read and written back.
    [[gnu::noinline]] void UpdateMasked(ActionTarget& target, float t);

    MoveByAction(int space, engine::Vector3 offset, int axisMask, float duration)
        : IntervalAction(duration), offset(offset), space(space), axisMask(axisMask) {}

    engine::Vector3 start;
    engine::Vector3 offset;
    int space;
    int axisMask;
    // Where the masked axes are at progress 1: start + offset, or a to-action's destination.
    engine::Vector3 end;
};

}  // namespace orvo
