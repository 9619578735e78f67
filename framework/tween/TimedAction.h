#pragma once

#include "framework/tween/ActionBase.h"

namespace orvo {

// An action with a duration in seconds.
class TimedAction : public ActionBase {
  public:
    explicit TimedAction(float duration) : duration(duration) {}

    // Return the duration in seconds.
    virtual float Duration() const { return duration; }

  protected:
    float duration;
};

}  // namespace orvo
