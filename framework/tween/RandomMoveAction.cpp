/*
 * Draws a fresh random angle and radius at each start and overwrites the inherited offset and end
 * with the result, after the base start has run.
 */
#include "framework/tween/RandomMoveAction.h"

#include <cmath>

#include "engine/util/Random.h"

namespace orvo {

void RandomMoveAction::StartWithTarget(ActionTarget& target) {
    MoveByAction::StartWithTarget(target);
    const float angle = engine::Random::Range(0.0f, 6.2831855f);
    const float r = engine::Random::Range(minRadius, maxRadius);
    const engine::Vector3 destination{center.x + r * std::cos(angle),
                                      center.y + r * std::sin(angle), start.z};
    offset = destination - start;
    end = destination;
}

}  // namespace orvo
