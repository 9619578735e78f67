#include "framework/tween/CurvedMoveAction.h"

#include <cmath>

namespace orvo {

void CurvedMoveAction::StartWithTarget(ActionTarget& target) {
    MoveByAction::StartWithTarget(target);
    offset = destination - start;
    end = destination;
}

void CurvedMoveAction::Update(float t) {
    // Below 0 (an undershooting ease) the root and the power have no real value: hold the start.
    const float u = t > 0.0f ? t : 0.0f;
    const float raised = std::pow(u, power);
    const float root = std::sqrt(u);
    const float p = powerOnX ? raised : root;
    const float q = powerOnX ? root : raised;
    engine::Vector3 position{Course(start.x, offset.x, end.x, p),
                             Course(start.y, offset.y, end.y, q), end.z};
    SetPosition(RunningTarget(), space, position);
}

}  // namespace orvo
