/*
 * Setting end to the destination itself avoids the rounding of start + offset at progress 1.
 */
#include "framework/tween/MoveToAction.h"

namespace orvo {

void MoveToAction::StartWithTarget(ActionTarget& target) {
    MoveByAction::StartWithTarget(target);
    offset = destination - start;
    end = destination;
}

}  // namespace orvo
