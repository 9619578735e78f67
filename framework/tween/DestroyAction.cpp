/*
 * Passes the object on at the first update and empties the handle, so later updates do nothing.
 */
#include "framework/tween/DestroyAction.h"

namespace orvo {

void DestroyAction::Update(float /*t*/) {
    engine::Object* object = objectToDestroy_.Get();
    if (object == nullptr) return;
    objectToDestroy_ = nullptr;
    // A negative delay becomes 0.
    engine::Object::Destroy(object, delay_ > 0.0f ? delay_ : 0.0f);
}

}  // namespace orvo
