/*
 * Forwards start, stop and eased progress to the wrapped action, while the wrapper's own interval
 * keeps the time.
 */
#include "framework/tween/EaseAction.h"

#include "engine/util/Exceptions.h"

namespace orvo {

float EaseAction::InnerDuration(const TimedAction* inner) {
    if (inner == nullptr) throw engine::ArgumentNullException("EaseAction: the action is null");
    return inner->Duration();
}

// The base is initialised before inner_, so the duration is read, and null rejected, while the
// parameter still owns the action.
EaseAction::EaseAction(std::shared_ptr<TimedAction> inner)
    : IntervalAction(InnerDuration(inner.get())), inner_(std::move(inner)) {}

void EaseAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    inner_->StartWithTarget(target);
}

void EaseAction::Stop() {
    inner_->Stop();
    IntervalAction::Stop();
}

void EaseAction::Update(float t) {
    inner_->Update(Ease(t));
}

}  // namespace orvo
