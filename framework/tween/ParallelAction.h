#pragma once

#include "framework/tween/ActionList.h"
#include "framework/tween/IntervalAction.h"

namespace orvo {

// Runs its children together over the longest child's duration; a shorter child is held at
// progress 1 once its time is over.
class ParallelAction : public IntervalAction {
  public:
    // A null child raises ArgumentNullException.
    explicit ParallelAction(ActionList actions);

    void StartWithTarget(ActionTarget& target) override;
    void Stop() override;
    void Update(float t) override;

    // Return the children.
    const ActionList& Actions() const { return actions_; }

  private:
    static float LongestDuration(const ActionList& actions);

    ActionList actions_;
};

}  // namespace orvo
