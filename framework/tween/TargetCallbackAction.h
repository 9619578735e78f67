#pragma once

#include <functional>

#include "framework/tween/CallbackAction.h"

namespace orvo {

// A function taking the target an action runs on.
using ActionTargetCallback = std::function<void(ActionTarget&)>;

// Calls its function with the target the action runs on.
class TargetCallbackAction : public CallbackAction {
  public:
    explicit TargetCallbackAction(ActionTargetCallback callback, int runState = 0)
        : CallbackAction(runState), targetCallback_(std::move(callback)) {}

  protected:
    void Execute() override {
        if (targetCallback_) targetCallback_(RunningTarget());
    }

  private:
    ActionTargetCallback targetCallback_;
};

}  // namespace orvo
