#pragma once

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

    bool IsDone() const override { return elapsed >= duration; }
    void StartWithTarget(ActionTarget& target) override;
    // The first step after a start applies progress 0 and does not count its dt.
    void Step(float dt) override;

    // Return the seconds elapsed since the first step.
    float Elapsed() const { return elapsed; }

  protected:
    float elapsed = 0.0f;
    bool firstTick = true;
};

}  // namespace orvo
