#include "framework/tween/IntervalAction.h"

#include <algorithm>
#include <limits>

namespace orvo {

IntervalAction::IntervalAction(float duration)
    : TimedAction(duration > 0.0f ? duration : std::numeric_limits<float>::denorm_min()) {}

void IntervalAction::StartWithTarget(ActionTarget& target) {
    TimedAction::StartWithTarget(target);
    firstTick = true;
    elapsed = 0.0f;
}

void IntervalAction::Step(float dt) {
    if (firstTick) {
        firstTick = false;
        elapsed = 0.0f;
    } else {
        elapsed += dt;
    }
    // Only the end is clamped: a negative dt passes progress below 0 through unchanged.
    const float t = duration == 0.0f ? 1.0f : std::min(1.0f, elapsed / duration);
    Update(t);
}

}  // namespace orvo
