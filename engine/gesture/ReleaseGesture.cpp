/*
 * Ends the gesture when a lift leaves it without pointers; Released follows from the state change,
 * so a failure dependency can delay it.
 */
#include "engine/gesture/ReleaseGesture.h"

namespace engine {

void ReleaseGesture::OnPointersReleased(std::span<const GesturePointer>) {
    if (activePointers().empty()) SetState(GestureState::Ended);
}

void ReleaseGesture::OnStateEntered(GestureState state) {
    if (state == GestureState::Ended) Raise<ReleaseGesture&>(Released, *this);
}

}  // namespace engine
