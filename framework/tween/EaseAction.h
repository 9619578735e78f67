#pragma once

#include <memory>

#include "framework/tween/IntervalAction.h"

namespace orvo {

// Wraps an action and changes the course of its progress: over the inner action's duration it
// hands the inner action Ease(t) instead of t. The inner action is only updated, never stepped.
// No ease clamps: back and elastic eases hand on values below 0 and above 1.
class EaseAction : public IntervalAction {
  public:
    // A null inner action raises ArgumentNullException.
    explicit EaseAction(std::shared_ptr<TimedAction> inner);

    void StartWithTarget(ActionTarget& target) override;
    void Stop() override;
    void Update(float t) override;

    // Return the progress handed to the inner action at progress t.
    virtual float Ease(float t) const = 0;

    // Return the wrapped action.
    TimedAction& Inner() const { return *inner_; }

  private:
    static float InnerDuration(const TimedAction* inner);

    std::shared_ptr<TimedAction> inner_;
};

}  // namespace orvo
