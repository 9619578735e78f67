/*
 * Records start and end once per start, then derives each position from them, so steps do not
 * accumulate error.
 */
#include "framework/tween/MoveByAction.h"

namespace orvo {

void MoveByAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    start = GetPosition(target, space);
    end = start + offset;
}

void MoveByAction::Update(float t) {
    Apply(RunningTarget(), t);
}

// The current position is read on each update, so outside changes to unmasked axes survive.
void MoveByAction::UpdateMasked(ActionTarget& target, float t) {
    SetPosition(target, space,
                Interpolate(GetPosition(target, space), start, offset, end, t, axisMask));
}

}  // namespace orvo
