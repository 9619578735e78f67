/*
 * Steps an interval action and starts it again whenever it reports that it is done. The action is
 * held through two pointers to one object: inner_ shares ownership, and interval_ gives access to
 * elapsed time and duration.
 */
#include "framework/tween/RepeatForeverAction.h"

#include "engine/util/Exceptions.h"

namespace orvo {

IntervalAction* RepeatForeverAction::CheckInner(const std::shared_ptr<ActionBase>& inner) {
    if (!inner) throw engine::ArgumentNullException("RepeatForeverAction: the action is null");
    auto* interval = dynamic_cast<IntervalAction*>(inner.get());
    if (interval == nullptr) {
        throw engine::ArgumentException(
            "RepeatForeverAction: only an interval action can be repeated forever");
    }
    return interval;
}

// CheckInner runs before the move empties the argument, and throws on anything unusable.
RepeatForeverAction::RepeatForeverAction(std::shared_ptr<ActionBase> inner)
    : interval_(CheckInner(inner)) {
    inner_ = std::move(inner);
}

void RepeatForeverAction::StartWithTarget(ActionTarget& target) {
    ActionBase::StartWithTarget(target);
    inner_->StartWithTarget(target);
}

void RepeatForeverAction::Stop() {
    ActionBase::Stop();
    inner_->Stop();
}

void RepeatForeverAction::Step(float dt) {
    inner_->Step(dt);
    // The target is read after the step, because the inner action may have stopped this one
    // meanwhile.
    ActionTarget* target = Target();
    if (target == nullptr || !inner_->IsDone()) return;
    // Measured before the restart, while the elapsed time still belongs to the finished cycle.
    const float overshoot = interval_->Elapsed() - interval_->Duration();
    inner_->Stop();
    inner_->StartWithTarget(*target);
    inner_->Update(0.0f);
    // The overshoot in seconds is shown as progress; the next step is the new cycle's first tick.
    if (overshoot > 0.0f) inner_->Update(overshoot);
}

}  // namespace orvo
