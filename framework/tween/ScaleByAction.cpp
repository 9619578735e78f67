/*
 * Captures the scale and derives its end once per start, then writes an interpolated scale to the
 * target on each update.
 */
#include "framework/tween/ScaleByAction.h"

namespace orvo {

void ScaleByAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    start = target.GetScale();
    end = start + offset;
}

void ScaleByAction::Update(float t) {
    ActionTarget& target = RunningTarget();
    target.SetScale(Interpolate(target.GetScale(), start, offset, end, t, axisMask));
}

}  // namespace orvo
