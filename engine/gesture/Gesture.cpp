/*
 * Drives a gesture's state machine from pointer input, ticks and the outcome of another gesture it
 * may wait on. Pointer deliveries update the held pointers and their centre, then call the
 * gesture's hooks while it is live. State changes go through SetState, which can park a
 * recognition in pending_ until the dependency fails or goes away, and which tells dependents how
 * this gesture fared. ResetToIdle closes the cycle once a finished gesture holds no pointers.
 */
#include "engine/gesture/Gesture.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/gesture/GestureManager.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

bool IsTerminal(GestureState state) {
    return state == GestureState::Ended || state == GestureState::Cancelled ||
           state == GestureState::Failed;
}

// Changed is left out, so movement after Began neither consults the dependency nor notifies
// dependents.
bool IsRecognizing(GestureState state) {
    return state == GestureState::Began || state == GestureState::Ended;
}

}  // namespace

Gesture::~Gesture() {
    if (Gesture* dependency = dependency_.Get())
        std::erase_if(dependency->dependents_,
                      [this](const Handle<Gesture>& g) { return g == this; });
}

void Gesture::SetFailureDependency(Gesture* other) {
    if (other == this) {
        throw ArgumentException("Gesture '" + name() + "' cannot wait for itself to fail");
    }
    // Unlinking first keeps both sides in step and leaves one entry when the same dependency is
    // set again. Null just clears the link.
    if (Gesture* old = dependency_.Get())
        std::erase_if(old->dependents_, [this](const Handle<Gesture>& g) { return g == this; });
    dependency_ = other;
    if (other != nullptr) other->dependents_.emplace_back(this);
}

void Gesture::OnDisable() {
    GestureManager::Forget(*this);
    // With no pointers left, the SetState below can go through Cancelled to Idle in one call.
    pointers_.clear();
    const Runtime* runtime = Runtime::Current();
    if (runtime == nullptr || runtime->isShutDown()) {
        // Everything goes: no handler may run on objects that are being freed around it.
        state_ = GestureState::Idle;
        pending_ = GestureState::Idle;
        return;
    }
    if (state_ != GestureState::Idle) {
        if (!IsTerminal(state_)) SetState(GestureState::Cancelled);
        if (state_ != GestureState::Idle) ResetToIdle();
    }
}

// A parked recognition is not live, so the pointer and tick hooks stay quiet while it waits.
bool Gesture::isLive() const noexcept {
    return (state_ == GestureState::Possible || state_ == GestureState::Began ||
            state_ == GestureState::Changed) &&
           pending_ == GestureState::Idle;
}

// Returns 1 to wait, 0 to go ahead and -1 when the dependency has won. An Idle, failed, cancelled,
// disabled or missing dependency gives 0.
int Gesture::DependencyVerdict() const {
    const Gesture* dependency = dependency_.Get();
    if (dependency == nullptr || !dependency->isActiveAndEnabled()) return 0;
    switch (dependency->state_) {
        case GestureState::Possible:
            return 1;
        case GestureState::Began:
        case GestureState::Changed:
            return -1;
        case GestureState::Ended:
            // Recognized and not yet back to Idle: it took this input.
            return -1;
        default:
            return 0;
    }
}

void Gesture::SetState(GestureState next) {
    if (!IsRecognizing(next)) pending_ = GestureState::Idle;
    // Only a recognition straight from Possible is checked; one that already reached Began can end
    // without asking again.
    if (IsRecognizing(next) && pending_ == GestureState::Idle && state_ == GestureState::Possible) {
        const int verdict = DependencyVerdict();
        if (verdict > 0) {
            pending_ = next;
            return;
        }
        if (verdict < 0) next = GestureState::Failed;
    }
    previousState_ = state_;
    state_ = next;
    if (previousState_ == GestureState::Idle && next != GestureState::Idle)
        GestureManager::Activate(*this);
    OnStateEntered(next);
    Raise<Gesture&>(StateChanged, *this);
    // A handler may have switched the gesture off, which already took it back to Idle.
    if (state_ != next) return;
    if (next == GestureState::Began) GestureManager::NotifyBegan(*this);
    if (IsRecognizing(next) || next == GestureState::Failed || next == GestureState::Cancelled) {
        // Iterates over a copy, because the handlers this sets off may link or unlink dependents.
        const std::vector<Handle<Gesture>> dependents = dependents_;
        for (const Handle<Gesture>& dependent : dependents)
            if (Gesture* g = dependent.Get()) g->DependencyChanged(next);
    }
    // A finished gesture with fingers still down stays terminal until DeliverReleased removes the
    // last one.
    if (IsTerminal(state_) && pointers_.empty()) ResetToIdle();
}

void Gesture::DependencyChanged(GestureState dependencyState) {
    if (pending_ == GestureState::Idle) return;
    if (!GestureManager::deliveryEnabled()) {
        // Input was switched off under both: the tap waiting here must not go off now.
        SetState(GestureState::Cancelled);
    } else if (IsRecognizing(dependencyState)) {
        pending_ = GestureState::Idle;
        SetState(GestureState::Failed);
    } else {
        ResolvePending();
    }
}

// Clears pending_ first so that SetState asks the dependency again, and may park the same state
// once more.
void Gesture::ResolvePending() {
    const GestureState next = pending_;
    pending_ = GestureState::Idle;
    SetState(next);
}

void Gesture::ResetToIdle() {
    pending_ = GestureState::Idle;
    previousState_ = state_;
    state_ = GestureState::Idle;
    GestureManager::Forget(*this);
    OnReset();
    Raise<Gesture&>(StateChanged, *this);
}

void Gesture::UpdateCentre() {
    // Keeps the last centre and avoids dividing by zero.
    if (pointers_.empty()) return;
    Vector2 current;
    Vector2 previous;
    for (const GesturePointer& p : pointers_) {
        current = current + p.position;
        previous = previous + p.previousPosition;
    }
    // Pointers at x 10 and 30 that were at 8 and 28 give a previous centre of 18 and a current one
    // of 20.
    const float n = static_cast<float>(pointers_.size());
    SetScreenPositions(previous / n, current / n);
}

void Gesture::DeliverPressed(std::span<const GesturePointer> pressed) {
    // Pointers and centre are updated before the state change, so StateChanged handlers see the
    // new touch.
    pointers_.insert(pointers_.end(), pressed.begin(), pressed.end());
    UpdateCentre();
    if (state_ == GestureState::Idle) SetState(GestureState::Possible);
    if (isLive()) OnPointersPressed(pressed);
}

void Gesture::DeliverUpdated(std::span<const GesturePointer> moved) {
    for (const GesturePointer& m : moved) {
        for (GesturePointer& p : pointers_)
            if (p.id == m.id) p = m;
    }
    UpdateCentre();
    if (isLive()) OnPointersUpdated(moved);
}

void Gesture::DeliverReleased(std::span<const GesturePointer> released, bool cancelled) {
    // The centre keeps the lifted pointers' last place when none remain.
    for (const GesturePointer& r : released)
        std::erase_if(pointers_, [&r](const GesturePointer& p) { return p.id == r.id; });
    UpdateCentre();
    if (cancelled) {
        // Also drops a parked recognition, since SetState clears pending_ for Cancelled.
        if (!IsTerminal(state_) && state_ != GestureState::Idle) SetState(GestureState::Cancelled);
    } else if (isLive()) {
        OnPointersReleased(released);
    }
    // Does nothing if SetState already reset the gesture, as Idle is not terminal.
    if (IsTerminal(state_) && pointers_.empty()) ResetToIdle();
}

void Gesture::Tick(float now) {
    if (pending_ != GestureState::Idle) {
        // The dependency went away (destroyed, switched off) without failing.
        if (DependencyVerdict() == 0) ResolvePending();
        return;
    }
    if (isLive()) OnTick(now);
}

void Gesture::Cancel() {
    pointers_.clear();
    if (state_ == GestureState::Idle) return;
    if (!IsTerminal(state_)) SetState(GestureState::Cancelled);
    // Covers a gesture that was already terminal and only waiting for its pointers to lift.
    if (state_ != GestureState::Idle) ResetToIdle();
}

}  // namespace engine
