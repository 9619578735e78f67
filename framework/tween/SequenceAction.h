#pragma once

#include "framework/tween/ActionList.h"
#include "framework/tween/IntervalAction.h"

namespace orvo {

// Runs its children one after another over the sum of their durations. Every child receives a
// final Update(1) and a Stop before the next one starts, even when one frame passes over several;
// zero-duration children (callbacks) run when the sequence passes them.
class SequenceAction : public IntervalAction {
  public:
    // An empty list raises ArgumentException, a null child ArgumentNullException.
    explicit SequenceAction(ActionList actions);

    void StartWithTarget(ActionTarget& target) override;
    void Stop() override;
    void Update(float t) override;

    // Return the children.
    const ActionList& Actions() const { return actions_; }

  private:
    static float TotalDuration(const ActionList& actions);
    int Count() const { return static_cast<int>(actions_.size()); }

    ActionList actions_;
    int currentIndex_ = 0;
};

}  // namespace orvo
