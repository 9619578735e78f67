/*
 * Fixes the colour course when the action starts and evaluates it at each update.
 */
#include "framework/tween/ColorByAction.h"

namespace orvo {

void ColorByAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    start = target.GetColor();
    end = start + offset;
}

void ColorByAction::Update(float t) {
    ActionTarget& target = RunningTarget();
    // The current colour is read again so that unmasked channels keep what others wrote meanwhile.
    target.SetColor(Interpolate(target.GetColor(), start, offset, end, t, channelMask));
}

}  // namespace orvo
