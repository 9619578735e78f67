/*
 * The base start must run first, because the offset needs the start it records.
 */
#include "framework/tween/JumpToAction.h"

namespace orvo {

void JumpToAction::StartWithTarget(ActionTarget& target) {
    JumpByAction::StartWithTarget(target);
    offset = destination - start;
    end = destination;
}

}  // namespace orvo
