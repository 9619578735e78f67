#pragma once

#include <algorithm>

#include "framework/tween/TimedAction.h"

namespace orvo {

// An action that lasts a time: each step turns the elapsed time into progress 0..1.
class IntervalAction : public TimedAction {
  public:
    // A duration computed from children, stored as given (it may be 0).
    struct ComputedDuration {
        float seconds;
    };

    // A duration of 0 or less becomes the smallest positive float, so progress still divides.
    explicit IntervalAction(float duration);
    explicit IntervalAction(ComputedDuration duration) : TimedAction(duration.seconds) {}

    // Final: the action manager steps interval actions through Advance and Finished directly,
    // sparing two virtual calls per action and frame.
    bool IsDone() const final { return Finished(); }
    void StartWithTarget(ActionTarget& target) override;
    // The first step after a start applies progress 0 and does not count its dt.
    void Step(float dt) final { Update(Advance(dt)); }

    // Count dt (not on the first tick) and return the progress that Step hands to Update.
    float Advance(float dt) {
        if (firstTick) {
            firstTick = false;
            elapsed = 0.0f;
        } else {
            elapsed += dt;
        }
        // Only the end is clamped: a negative dt passes progress below 0 through unchanged.
        return duration == 0.0f ? 1.0f : std::min(1.0f, elapsed / duration);
    }
    // Return whether the elapsed time has reached the duration (what IsDone answers).
    bool Finished() const { return elapsed >= duration; }

    // Return the seconds elapsed since the first step.
    float Elapsed() const { return elapsed; }

  protected:
    float elapsed = 0.0f;
    bool firstTick = true;
};

}  // namespace orvo
