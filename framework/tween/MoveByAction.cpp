#include "framework/tween/MoveByAction.h"

namespace orvo {

void MoveByAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    start = GetPosition(target, space);
    end = start + offset;
}

void MoveByAction::Update(float t) {
    ActionTarget& target = RunningTarget();
    // With every axis masked nothing of the current position survives: it need not be read.
    const engine::Vector3 current = axisMask == AxisMask::All ? start : GetPosition(target, space);
    SetPosition(target, space, Interpolate(current, start, offset, end, t, axisMask));
}

}  // namespace orvo
