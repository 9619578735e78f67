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
    if (axisMask == AxisMask::All) {
        SetPosition(target, space, t == 1.0f ? end : start + offset * t);
    } else {
        UpdateMasked(target, t);
    }
}

void MoveByAction::UpdateMasked(ActionTarget& target, float t) {
    SetPosition(target, space,
                Interpolate(GetPosition(target, space), start, offset, end, t, axisMask));
}

}  // namespace orvo
