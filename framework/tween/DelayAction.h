#pragma once

#include "framework/tween/IntervalAction.h"

namespace orvo {

// Waits for its duration and changes nothing; the pause between the parts of a sequence.
class DelayAction : public IntervalAction {
  public:
    explicit DelayAction(float duration) : IntervalAction(duration) {}

    void Update(float /*t*/) override {}
};

}  // namespace orvo
