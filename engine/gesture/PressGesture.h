#pragma once

#include "engine/gesture/Gesture.h"

namespace engine {

// Recognized as soon as a pointer goes down on the object; once more only after all lifted.
class PressGesture : public Gesture {
  public:
    Event<PressGesture&> Pressed;

  protected:
    void OnPointersPressed(std::span<const GesturePointer> pressed) override;
    void OnStateEntered(GestureState state) override;
};

}  // namespace engine
