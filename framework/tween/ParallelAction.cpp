#include "framework/tween/ParallelAction.h"

namespace orvo {

float ParallelAction::LongestDuration(const ActionList& actions) {
    CheckChildren(actions, "ParallelAction");
    float longest = 0.0f;
    for (const auto& action : actions) {
        if (action->Duration() > longest) longest = action->Duration();
    }
    return longest;
}

ParallelAction::ParallelAction(ActionList actions)
    : IntervalAction(ComputedDuration{LongestDuration(actions)}), actions_(std::move(actions)) {}

void ParallelAction::StartWithTarget(ActionTarget& target) {
    IntervalAction::StartWithTarget(target);
    for (const auto& action : actions_)
        action->StartWithTarget(target);
}

void ParallelAction::Stop() {
    for (const auto& action : actions_)
        action->Stop();
    IntervalAction::Stop();
}

void ParallelAction::Update(float t) {
    for (const auto& action : actions_) {
        // A child may have stopped the parallel (and so every child): the rest must not run.
        if (Target() == nullptr) return;
        const float share = duration == 0.0f ? 1.0f : action->Duration() / duration;
        if (share == 1.0f) {
            action->Update(t);
        } else if (share <= 0.0f) {
            // A child without duration is complete from the start (0 / 0 has no value).
            action->Update(1.0f);
        } else {
            const float local = t / share;
            action->Update(local < 1.0f ? local : 1.0f);
        }
    }
}

}  // namespace orvo
