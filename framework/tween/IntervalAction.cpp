/*
 * Sets up the timing state that Advance works on, resetting it at every start so an action can run
 * again.
 */
#include "framework/tween/IntervalAction.h"

#include <limits>

namespace orvo {

IntervalAction::IntervalAction(float duration)
    : TimedAction(duration > 0.0f ? duration : std::numeric_limits<float>::denorm_min()) {}

void IntervalAction::StartWithTarget(ActionTarget& target) {
    TimedAction::StartWithTarget(target);
    firstTick = true;
    elapsed = 0.0f;
}

}  // namespace orvo
