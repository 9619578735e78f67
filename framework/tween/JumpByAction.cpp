/*
 * Adds a parabolic hop to the y of a straight move whose start is read when the action starts.
 */
#include "framework/tween/JumpByAction.h"

#include <cmath>

namespace orvo {

void JumpByAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    start = GetPosition(target, space);
    end = start + offset;
}

void JumpByAction::Update(float t) {
    // f is the progress within the current jump: 2 jumps at t = 0.25 give f = 0.5 and a hop of
    // exactly height.
    const float f = std::fmod(static_cast<float>(jumps) * t, 1.0f);
    const float hop = 4.0f * height * f * (1.0f - f);
    const engine::Vector3 position{Course(start.x, offset.x, end.x, t),
                                   Course(start.y, offset.y, end.y, t) + hop, end.z};
    SetPosition(RunningTarget(), space, position);
}

}  // namespace orvo
