#pragma once

#include <functional>

#include "framework/tween/CallbackAction.h"

namespace orvo {

// Calls a function of two arguments, given at construction, in the order first, second.
template <class First, class Second>
class PairCallbackAction : public CallbackAction {
  public:
    PairCallbackAction(std::function<void(First, Second)> callback, First first, Second second,
                       int runState = 0)
        : CallbackAction(runState),
          pairCallback_(std::move(callback)),
          firstArgument_(std::move(first)),
          secondArgument_(std::move(second)) {}

  protected:
    void Execute() override {
        if (pairCallback_) pairCallback_(firstArgument_, secondArgument_);
    }

  private:
    std::function<void(First, Second)> pairCallback_;
    First firstArgument_;
    Second secondArgument_;
};

}  // namespace orvo
