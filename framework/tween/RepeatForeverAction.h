#pragma once

#include <memory>

#include "framework/tween/ActionBase.h"
#include "framework/tween/IntervalAction.h"

namespace orvo {

// Runs an interval action again and again until it is stopped. It steps its inner action itself,
// so inside a composite (which only updates) it has no effect.
class RepeatForeverAction : public ActionBase {
  public:
    // A null inner action raises ArgumentNullException; an action that is not an interval
    // action raises ArgumentException: an instant one would be done after every step and restart
    // without end, and its elapsed time is needed to carry a frame's overshoot.
    explicit RepeatForeverAction(std::shared_ptr<ActionBase> inner);

    bool IsDone() const override { return false; }
    void StartWithTarget(ActionTarget& target) override;
    void Stop() override;
    void Step(float dt) override;
    void Update(float /*t*/) override {}

  private:
    static IntervalAction* CheckInner(const std::shared_ptr<ActionBase>& inner);

    std::shared_ptr<ActionBase> inner_;
    IntervalAction* interval_;
};

}  // namespace orvo
