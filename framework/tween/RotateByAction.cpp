/*
 * Fixes the start and end angles once per start, so running the action again turns on from
 * wherever the target then stands.
 */
#include "framework/tween/RotateByAction.h"

namespace orvo {

void RotateByAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    start = GetRotation(target, space);
    end = start + offset;
}

void RotateByAction::Update(float t) {
    ActionTarget& target = RunningTarget();
    SetRotation(target, space,
                Interpolate(GetRotation(target, space), start, offset, end, t, axisMask));
}

}  // namespace orvo
