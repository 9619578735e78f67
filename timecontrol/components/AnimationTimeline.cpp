/*
 * Copies one base speed out of an animation's states and writes it back to all of them multiplied
 * by the scale, so repeated rescaling never compounds.
 */
#include "timecontrol/components/AnimationTimeline.h"

#include <string>

#include "engine/util/Debug.h"

namespace timecontrol {

void AnimationTimeline::SetSpeed(float speed) {
    speed_ = speed;
    AdjustProperties();
}

void AnimationTimeline::CopyProperties(engine::Animation* animation) {
    speed_ = 1.0f;
    bool first = true;
    for (const engine::AnimationState& state : animation->states()) {
        // Compares each state with the one before it, not with the first: speeds 1, 2, 2 log one
        // warning and leave a base of 2.
        if (!first && state.speed != speed_) {
            engine::Debug::LogWarning("AnimationTimeline on '" + animation->name() + "': state '" +
                                      state.name + "' has speed " + std::to_string(state.speed) +
                                      ", the one before " + std::to_string(speed_) +
                                      "; the timeline gives every state one speed");
        }
        speed_ = state.speed;
        first = false;
    }
}

void AnimationTimeline::AdjustProperties(float timeScale) {
    for (engine::AnimationState& state : component().states())
        state.speed = speed_ * timeScale;
}

}  // namespace timecontrol
