/*
 * Ties an action to its target by address plus a weak lifetime token, so a destroyed target is
 * noticed without being touched.
 */
#include "framework/tween/ActionBase.h"

#include "engine/util/Exceptions.h"

namespace orvo {

void ActionBase::StartWithTarget(ActionTarget& target) {
    target_ = &target;
    targetLifetime_ = target.Lifetime();
}

void ActionBase::Stop() {
    target_ = nullptr;
    targetLifetime_.reset();
}

void ActionBase::ThrowNotRunning() {
    throw engine::NullReferenceException(
        "ActionBase: the action is not running or its target was destroyed");
}

}  // namespace orvo
