/*
 * Counts taps across presses and lifts until the required number is reached, then ends and raises
 * Tapped. The first press fixes the time and place that the limits are measured from, for the
 * whole series of taps. Moves, lifts, ticks and a beginning transform gesture can each fail it,
 * and the reset clears the count for the next try.
 */
#include "engine/gesture/TapGesture.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gesture/GestureManager.h"
#include "engine/gesture/TransformGestureBase.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/util/Exceptions.h"

namespace engine {

void TapGesture::SetNumberOfTapsRequired(int taps) {
    if (taps < 1) {
        throw ArgumentOutOfRangeException("TapGesture '" + name() + "': tap count " +
                                          std::to_string(taps) + " is below 1");
    }
    numberOfTapsRequired_ = taps;
}

void TapGesture::SetTimeLimit(float seconds) {
    // Negated so that NaN, which fails every comparison, is rejected too; infinity passes and
    // means no limit.
    if (!(seconds >= 0.0f)) {
        throw ArgumentOutOfRangeException("TapGesture '" + name() + "': time limit " +
                                          std::to_string(seconds) + " is not a duration");
    }
    timeLimit_ = seconds;
}

void TapGesture::SetDistanceLimit(float pixels) {
    if (!(pixels >= 0.0f)) {
        throw ArgumentOutOfRangeException("TapGesture '" + name() + "': distance limit " +
                                          std::to_string(pixels) + " is not a distance");
    }
    distanceLimit_ = pixels;
}

bool TapGesture::Strayed(std::span<const GesturePointer> pointers) const {
    // Measured from the series' first press, not from each pointer's own; a distance equal to the
    // limit is still allowed.
    for (const GesturePointer& p : pointers)
        if (Vector2::Distance(p.position, startPosition_) > distanceLimit_) return true;
    return false;
}

bool TapGesture::LiftedOverObject(Vector2 screenPoint) const {
    const GestureManager::Hit hit = GestureManager::HitTest(screenPoint);
    if (hit.collider == nullptr) return false;
    // Climbs from the front collider hit, so a child's collider counts as the object, while
    // another object in front makes the tap fail.
    for (const Transform* node = &hit.collider->transform(); node != nullptr;
         node = node->parent()) {
        if (&node->gameObject() == &gameObject()) return true;
    }
    return false;
}

void TapGesture::OnPointersPressed(std::span<const GesturePointer> pressed) {
    const float now = Time::unscaledTime();
    // True only for the opening press. A second finger landing later makes two active pointers
    // against one pressed, so the start is kept.
    if (tapsDone_ == 0 && !betweenTaps_ && activePointers().size() == pressed.size()) {
        startTime_ = now;
        startPosition_ = pressed.front().position;
    }
    betweenTaps_ = false;
    if (Strayed(pressed)) SetState(GestureState::Failed);
}

void TapGesture::OnPointersUpdated(std::span<const GesturePointer> moved) {
    if (Strayed(moved)) SetState(GestureState::Failed);
}

void TapGesture::OnPointersReleased(std::span<const GesturePointer> released) {
    // A tap is counted when the last finger lifts, so two fingers together make one tap.
    if (!activePointers().empty()) return;
    const float now = Time::unscaledTime();
    if (now - startTime_ > timeLimit_ || !LiftedOverObject(released.back().position)) {
        SetState(GestureState::Failed);
        return;
    }
    // For a double tap the first lift counts 1 and starts the wait; the second counts 2 and ends
    // the gesture.
    if (++tapsDone_ >= numberOfTapsRequired_) {
        SetState(GestureState::Ended);
        return;
    }
    betweenTaps_ = true;
    liftTime_ = now;
}

void TapGesture::OnTick(float now) {
    // The interval runs only between a lift and the next press, which clears betweenTaps_; time
    // spent holding counts towards the time limit alone.
    if (now - startTime_ > timeLimit_ || (betweenTaps_ && now - liftTime_ > kTapInterval))
        SetState(GestureState::Failed);
}

void TapGesture::OnStateEntered(GestureState state) {
    if (state == GestureState::Ended) Raise<TapGesture&>(Tapped, *this);
}

void TapGesture::OnOtherGestureBegan(Gesture& other) {
    if (dynamic_cast<TransformGestureBase*>(&other) != nullptr &&
        state() == GestureState::Possible) {
        SetState(GestureState::Failed);
    }
}

void TapGesture::OnReset() {
    // The start and lift values can stay, as they are written again before they are next needed.
    tapsDone_ = 0;
    betweenTaps_ = false;
}

}  // namespace engine
