/*
 * Derives offset and end at each start from the scale found then.
 */
#include "framework/tween/ScaleToAction.h"

namespace orvo {

void ScaleToAction::StartWithTarget(ActionTarget& target) {
    ScaleByAction::StartWithTarget(target);
    offset = destination - start;
    end = destination;
}

}  // namespace orvo
