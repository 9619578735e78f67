#include "framework/tween/SequenceAction.h"

#include <cmath>

#include "engine/util/Exceptions.h"

namespace orvo {

float SequenceAction::TotalDuration(const ActionList& actions) {
    if (actions.empty()) {
        throw engine::ArgumentException("SequenceAction: the list of actions is empty");
    }
    CheckChildren(actions, "SequenceAction");
    float sum = 0.0f;
    for (const auto& action : actions)
        sum += action->Duration();
    return sum;
}

SequenceAction::SequenceAction(ActionList actions)
    : IntervalAction(ComputedDuration{TotalDuration(actions)}), actions_(std::move(actions)) {}

void SequenceAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    currentIndex_ = 0;
    actions_[0]->StartWithTarget(target);
}

void SequenceAction::Stop() {
    IntervalAction::Stop();
    if (currentIndex_ < Count()) actions_[static_cast<std::size_t>(currentIndex_)]->Stop();
}

void SequenceAction::Update(float t) {
    ActionTarget* target = Target();
    // Not running, or a progress with no numeric value: there is no child to hand it to.
    if (target == nullptr || std::isnan(t)) return;
    const int n = Count();
    const float total = duration;
    // The child c that t falls into, and the bounds lo..hi of its part of the progress.
    int c = n - 1;
    float lo = 0.0f;
    float hi = 1.0f;
    if (t >= 1.0f) {
        lo = total == 0.0f ? 1.0f : (total - actions_.back()->Duration()) / total;
    } else {
        float sum = 0.0f;
        bool found = false;
        for (int i = 0; i < n; ++i) {
            const float before = sum;
            if (total != 0.0f) sum += actions_[static_cast<std::size_t>(i)]->Duration() / total;
            if (sum >= t) {
                c = i;
                lo = before;
                hi = sum;
                found = true;
                break;
            }
            lo = before;
            hi = sum;
        }
        // Float sums can fall short of t just below 1: the last child is then the current one
        // (its part ends where the sum ended), never an index past it.
        if (!found) c = n - 1;
    }
    while (currentIndex_ < c) {
        TimedAction& child = *actions_[static_cast<std::size_t>(currentIndex_)];
        child.Update(1.0f);
        if (Target() == nullptr) return;  // the child stopped the sequence
        child.Stop();
        ++currentIndex_;
        actions_[static_cast<std::size_t>(currentIndex_)]->StartWithTarget(*target);
    }
    while (currentIndex_ > c) {
        TimedAction& child = *actions_[static_cast<std::size_t>(currentIndex_)];
        child.Update(0.0f);
        if (Target() == nullptr) return;
        child.Stop();
        --currentIndex_;
        actions_[static_cast<std::size_t>(currentIndex_)]->StartWithTarget(*target);
    }
    if (Target() == nullptr) return;
    actions_[static_cast<std::size_t>(c)]->Update(hi == lo ? 1.0f : (t - lo) / (hi - lo));
}

}  // namespace orvo
