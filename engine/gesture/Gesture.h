#pragma once

#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Guarded.h"
#include "engine/core/Handle.h"
#include "engine/gesture/GesturePointer.h"
#include "engine/util/Event.h"

namespace engine {

// Where a gesture stands. One-shot gestures (press, release, tap) go from Possible straight to
// Ended when recognized; continuous ones (transforms) pass through Began and Changed.
enum class GestureState { Idle, Possible, Began, Changed, Ended, Cancelled, Failed };

// Base of the gestures: a component that receives the pointers pressed on its object's 2D
// colliders (or its children's) from the GestureManager and turns them into events. Handlers
// run guarded: one that throws is logged and the others still run.
class Gesture : public Behaviour {
  public:
    ~Gesture() override;

    // Raised on every change of state (Changed again on every change of a continuous gesture).
    Event<Gesture&> StateChanged;

    GestureState state() const noexcept { return state_; }
    GestureState previousState() const noexcept { return previousState_; }
    // Return the centre of the gesture's pointers in pixels; their last centre once lifted.
    Vector2 screenPosition() const noexcept { return screenPosition_; }
    // Return the centre the pointers had before this frame's move.
    Vector2 previousScreenPosition() const noexcept { return previousScreenPosition_; }
    // Return the pointers held on the gesture now.
    const std::vector<GesturePointer>& activePointers() const noexcept { return pointers_; }

    // Make this gesture wait, when it would be recognized, until other has failed; when other is
    // recognized instead, this one fails. Null removes the dependency; the gesture itself
    // raises ArgumentException.
    void SetFailureDependency(Gesture* other);
    Gesture* failureDependency() const noexcept { return dependency_.Get(); }

    void OnDisable() override;

  protected:
    Gesture() = default;

    // Called with this frame's new, moved and lifted pointers while the gesture is live
    // (Possible, Began or Changed, and not waiting for its dependency).
    virtual void OnPointersPressed(std::span<const GesturePointer> pressed) {
        static_cast<void>(pressed);
    }
    virtual void OnPointersUpdated(std::span<const GesturePointer> moved) {
        static_cast<void>(moved);
    }
    virtual void OnPointersReleased(std::span<const GesturePointer> released) {
        static_cast<void>(released);
    }
    // Called once a frame, after the pointers, while live; now is unscaled time.
    virtual void OnTick(float now) { static_cast<void>(now); }
    // Called after the state changed, before StateChanged: raise the gesture's own events.
    virtual void OnStateEntered(GestureState state) { static_cast<void>(state); }
    // Called when a continuous gesture sharing a pointer with this one began.
    virtual void OnOtherGestureBegan(Gesture& other) { static_cast<void>(other); }
    // Called on the way back to Idle: forget the gesture's progress.
    virtual void OnReset() {}

    // Move to a state. Began and Ended wait while the failure dependency is still possible.
    void SetState(GestureState next);
    // Return whether the state takes pointer updates.
    bool isLive() const noexcept;
    // Raise an event of the gesture, logging what its handlers throw.
    template <class... Args>
    void Raise(Event<Args...>& event, Args... args) {
        GuardedInvoke(event, "a gesture event handler", args...);
    }
    void SetScreenPositions(Vector2 previous, Vector2 current) {
        previousScreenPosition_ = previous;
        screenPosition_ = current;
    }

  private:
    friend class GestureManager;

    void DeliverPressed(std::span<const GesturePointer> pressed);
    void DeliverUpdated(std::span<const GesturePointer> moved);
    void DeliverReleased(std::span<const GesturePointer> released, bool cancelled);
    void Tick(float now);
    void Cancel();
    void ResetToIdle();
    void UpdateCentre();
    void ResolvePending();
    void DependencyChanged(GestureState dependencyState);
    // 0: go ahead; 1: wait for the dependency; -1: the dependency was recognized.
    int DependencyVerdict() const;

    GestureState state_ = GestureState::Idle;
    GestureState previousState_ = GestureState::Idle;
    // Began or Ended held back for the dependency; Idle when none waits.
    GestureState pending_ = GestureState::Idle;
    std::vector<GesturePointer> pointers_;
    Vector2 screenPosition_;
    Vector2 previousScreenPosition_;
    Handle<Gesture> dependency_;
    std::vector<Handle<Gesture>> dependents_;
};

}  // namespace engine
