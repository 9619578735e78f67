/*
 * Ends the gesture on a press; Pressed is raised from the state change, so a failure dependency
 * can delay it.
 */
#include "engine/gesture/PressGesture.h"

namespace engine {

void PressGesture::OnPointersPressed(std::span<const GesturePointer>) {
    SetState(GestureState::Ended);
}

void PressGesture::OnStateEntered(GestureState state) {
    if (state == GestureState::Ended) Raise<PressGesture&>(Pressed, *this);
}

}  // namespace engine
