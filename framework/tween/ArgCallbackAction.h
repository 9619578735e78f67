/*
 * Runs a one-argument callback on the schedule kept by CallbackAction: the inherited Update
 * decides whether to fire and reaches the function through the overridden Execute.
 */
#pragma once

#include <functional>

#include "framework/tween/CallbackAction.h"

namespace orvo {

// Calls a function of one argument, given at construction.
template <class T>
class ArgCallbackAction : public CallbackAction {
  public:
    // The base receives only the run state, so its own callback stays empty.
    ArgCallbackAction(std::function<void(T)> callback, T argument, int runState = 0)
        : CallbackAction(runState),
          argCallback_(std::move(callback)),
          argument_(std::move(argument)) {}

  protected:
    void Execute() override {
        if (argCallback_) argCallback_(argument_);
    }

  private:
    std::function<void(T)> argCallback_;
    T argument_;
};

}  // namespace orvo
