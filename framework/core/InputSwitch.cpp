/*
 * Mirrors this component's enabled state into the gesture manager's class-wide delivery switch.
 */
#include "framework/core/InputSwitch.h"

#include "engine/gesture/GestureManager.h"

namespace orvo {

void InputSwitch::OnEnable() {
    engine::GestureManager::SetDeliveryEnabled(true);
}

void InputSwitch::OnDisable() {
    engine::GestureManager::SetDeliveryEnabled(false);
}

}  // namespace orvo
