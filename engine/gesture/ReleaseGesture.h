#pragma once

#include "engine/gesture/Gesture.h"

namespace engine {

// Recognized when the last pointer pressed on the object lifts, wherever it lifts.
class ReleaseGesture : public Gesture {
  public:
    Event<ReleaseGesture&> Released;

  protected:
    void OnPointersReleased(std::span<const GesturePointer> released) override;
    void OnStateEntered(GestureState state) override;
};

}  // namespace engine
