/*
 * Maps one progress value for the whole run onto repetitions of an inner action. Update works out
 * which repetition the progress falls in, finishes and restarts the inner action until count_ gets
 * there, then passes on the local progress.
 */
#include "framework/tween/RepeatAction.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/util/Exceptions.h"

namespace orvo {

float RepeatAction::RepeatedDuration(const TimedAction* inner, int times) {
    if (inner == nullptr) throw engine::ArgumentNullException("RepeatAction: the action is null");
    if (times <= 0) {
        throw engine::ArgumentException("RepeatAction: the repeat count must be positive, not " +
                                        std::to_string(times));
    }
    // A zero-length inner action counts as the smallest positive float, which keeps the total
    // above zero.
    const float d = inner->Duration();
    return static_cast<float>(times) * (d > 0.0f ? d : std::numeric_limits<float>::denorm_min());
}

// The base initialiser validates first, so times is known to be positive before share_ divides by
// it.
RepeatAction::RepeatAction(std::shared_ptr<TimedAction> inner, int times)
    : IntervalAction(RepeatedDuration(inner.get(), times)),
      inner_(std::move(inner)),
      times_(times),
      share_(1.0f / static_cast<float>(times)) {}

void RepeatAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    inner_->StartWithTarget(target);
    count_ = 0;
}

void RepeatAction::Stop() {
    IntervalAction::Stop();
    inner_->Stop();
}

int RepeatAction::RepetitionAt(float t) const {
    // Bounded before the conversion: an overshooting ease can hand in any value, and a float
    // outside the int range (or infinite) has no int value.
    const float w = t / share_;
    if (w >= static_cast<float>(times_)) return times_;
    if (w <= -1.0f) return -1;
    return static_cast<int>(w);
}

void RepeatAction::Update(float t) {
    ActionTarget* target = Target();
    if (target == nullptr || std::isnan(t)) return;
    const int w = RepetitionAt(t);
    // With 3 repetitions and count_ at 0, t = 0.9 gives w = 2: two are finished and restarted,
    // then the inner action receives about 0.7. Stopping at times_ - 1 keeps the last one from
    // restarting at t = 1.
    while (w > count_ && count_ < times_ - 1) {
        inner_->Update(1.0f);
        if (Target() == nullptr) return;  // the inner action stopped the repeat
        inner_->Stop();
        inner_->StartWithTarget(*target);
        ++count_;
    }
    while (w < count_ && count_ > 0) {
        inner_->Update(0.0f);
        if (Target() == nullptr) return;
        inner_->Stop();
        inner_->StartWithTarget(*target);
        --count_;
    }
    // The exact ends bypass the division, whose rounding could miss 0 or 1.
    if (t == 0.0f || t == 1.0f) {
        inner_->Update(t);
    } else {
        inner_->Update(t / share_ - static_cast<float>(count_));
    }
}

}  // namespace orvo
