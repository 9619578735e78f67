#pragma once

#include <functional>

#include "framework/tween/InstantAction.h"

namespace orvo {

// Calls a function at its point of a timeline. Run state 0 runs it at the first update and is
// then done; a positive run state runs it at every update and never finishes; a negative one is
// done and runs nothing. Starting again does not reset the run state: a callback that ran stays
// done when a repeat restarts the sequence around it.
class CallbackAction : public InstantAction {
  public:
    explicit CallbackAction(std::function<void()> callback, int runState = 0)
        : callback_(std::move(callback)), runState_(runState) {}

    bool IsDone() const override { return runState_ < 0; }
    void Update(float t) override;

    // Return whether the callback runs at every update.
    bool RunsEveryUpdate() const { return runState_ == 1; }

  protected:
    // Protected so the variants that call something else can start with the run state alone.
    explicit CallbackAction(int runState) : runState_(runState) {}
    // Call the function (nothing when it is empty).
    virtual void Execute();

  private:
    std::function<void()> callback_;
    int runState_;
};

}  // namespace orvo
