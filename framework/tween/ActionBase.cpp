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

ActionTarget& ActionBase::RunningTarget() const {
    ActionTarget* target = Target();
    if (target == nullptr) {
        throw engine::NullReferenceException(
            "ActionBase: the action is not running or its target was destroyed");
    }
    return *target;
}

}  // namespace orvo
