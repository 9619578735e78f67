#pragma once

#include "framework/tween/TimedAction.h"

namespace orvo {

// An action that happens at one moment: its first step applies progress 1 and it is done.
class InstantAction : public TimedAction {
  public:
    InstantAction() : TimedAction(0.0f) {}

    void Step(float dt) override;
};

}  // namespace orvo
