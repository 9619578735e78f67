#include "framework/tween/RandomMoveAction.h"

#include <cmath>

#include "framework/core/Utils.h"

namespace orvo {

namespace {
// A float in [min, max) from the framework's shared generator (min when they are equal).
float RandomRange(float min, float max) {
    return min + (max - min) * static_cast<float>(Utils::SharedRandom().NextDouble());
}
}  // namespace

void RandomMoveAction::StartWithTarget(ActionTarget& target) {
    MoveByAction::StartWithTarget(target);
    const float angle = RandomRange(0.0f, 6.2831855f);
    const float r = RandomRange(minRadius, maxRadius);
    const engine::Vector3 destination{center.x + r * std::cos(angle),
                                      center.y + r * std::sin(angle), start.z};
    offset = destination - start;
    end = destination;
}

}  // namespace orvo
