#pragma once

#include <climits>
#include <memory>

#include "framework/tween/ActionTarget.h"

namespace orvo {

// An object that changes a target over time, or does one thing at a moment. The action manager
// starts it with StartWithTarget, advances it with Step, asks IsDone after every step and ends it
// with Stop. Actions are shared: the manager keeps the ones that run alive, callers may keep a
// reference to stop or restart them.
class ActionBase {
  public:
    ActionBase() = default;
    ActionBase(const ActionBase&) = delete;
    ActionBase& operator=(const ActionBase&) = delete;
    virtual ~ActionBase() = default;

    // Return whether the action has finished.
    virtual bool IsDone() const { return true; }
    // Begin running on the target; a stopped action can be started again.
    virtual void StartWithTarget(ActionTarget& target);
    // End running; the target is forgotten. Must not touch the target: the manager also stops
    // the actions of a target that has already been destroyed.
    virtual void Stop();
    // Advance by dt seconds of frame time. Only the manager and wrappers that repeat call it.
    virtual void Step(float dt) = 0;
    // Apply progress t (0 start, 1 end; eases may go beyond).
    virtual void Update(float t) = 0;

    // Return the target while the action runs; null when stopped or when the target is gone.
    ActionTarget* Target() const { return targetLifetime_.expired() ? nullptr : target_; }
    // Return whether the action was last started on target and not stopped since; whether the
    // target is still alive is the caller's to know.
    bool StartedOn(const ActionTarget& target) const { return target_ == &target; }

    // Free label for stopping by tag.
    int Tag = INT_MAX;

  protected:
    // Return the target of a running action; a stopped action or a destroyed target raises
    // NullReferenceException, which the manager logs and which ends the action.
    ActionTarget& RunningTarget() const {
        ActionTarget* target = Target();
        if (target == nullptr) ThrowNotRunning();
        return *target;
    }

  private:
    [[noreturn]] static void ThrowNotRunning();

    ActionTarget* target_ = nullptr;
    std::weak_ptr<const void> targetLifetime_;
};

}  // namespace orvo
