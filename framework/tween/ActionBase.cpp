#include "framework/tween/ActionBase.h"

namespace orvo {

void ActionBase::StartWithTarget(ActionTarget& target) {
    target_ = &target;
    targetLifetime_ = target.Lifetime();
}

void ActionBase::Stop() {
    target_ = nullptr;
    targetLifetime_.reset();
}

}  // namespace orvo
