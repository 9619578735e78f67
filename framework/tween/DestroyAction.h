#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "framework/tween/InstantAction.h"

namespace orvo {

// Hands an engine object to the engine for destruction, once, optionally after a delay; the
// action itself finishes at once. An object already destroyed is left alone.
class DestroyAction : public InstantAction {
  public:
    explicit DestroyAction(engine::Object* object, float delay = 0.0f)
        : objectToDestroy_(object), delay_(delay) {}

    void Update(float t) override;

  private:
    engine::Handle<engine::Object> objectToDestroy_;
    float delay_;
};

}  // namespace orvo
