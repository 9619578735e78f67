#pragma once

#include <limits>

#include "engine/gesture/Gesture.h"

namespace engine {

// Recognized when the pointers pressed on the object lift over it, as many times as required.
// It fails when the pointers wander beyond the distance limit, when the taps take longer than
// the time limit, when a further tap does not start within kTapInterval, or when a transform
// gesture holding its pointers begins (a drag is not a tap).
class TapGesture : public Gesture {
  public:
    // The longest wait between the taps of a multiple tap; without it a double tap that never
    // comes would hold back the single tap that waits for it forever.
    static constexpr float kTapInterval = 0.4f;

    Event<TapGesture&> Tapped;

    int numberOfTapsRequired() const noexcept { return numberOfTapsRequired_; }
    // Set the tap count; below 1 raises ArgumentOutOfRangeException.
    void SetNumberOfTapsRequired(int taps);
    // Seconds (unscaled) from the first press to the last lift; infinite by default.
    float timeLimit() const noexcept { return timeLimit_; }
    // Negative or NaN raises ArgumentOutOfRangeException.
    void SetTimeLimit(float seconds);
    // Pixels a pointer may be from the first press; infinite by default.
    float distanceLimit() const noexcept { return distanceLimit_; }
    // Negative or NaN raises ArgumentOutOfRangeException.
    void SetDistanceLimit(float pixels);

  protected:
    void OnPointersPressed(std::span<const GesturePointer> pressed) override;
    void OnPointersUpdated(std::span<const GesturePointer> moved) override;
    void OnPointersReleased(std::span<const GesturePointer> released) override;
    void OnTick(float now) override;
    void OnStateEntered(GestureState state) override;
    void OnOtherGestureBegan(Gesture& other) override;
    void OnReset() override;

  private:
    bool Strayed(std::span<const GesturePointer> pointers) const;
    bool LiftedOverObject(Vector2 screenPoint) const;

    int numberOfTapsRequired_ = 1;
    float timeLimit_ = std::numeric_limits<float>::infinity();
    float distanceLimit_ = std::numeric_limits<float>::infinity();
    int tapsDone_ = 0;
    bool betweenTaps_ = false;
    float startTime_ = 0.0f;
    float liftTime_ = 0.0f;
    Vector2 startPosition_;
};

}  // namespace engine
