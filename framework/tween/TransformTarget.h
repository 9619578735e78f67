#pragma once

#include "framework/tween/GameObjectTarget.h"

namespace orvo {

// A game object target for code that wants the transform it animates.
class TransformTarget : public GameObjectTarget {
  public:
    // Return the target's cached transform.
    engine::Transform* GetTransform() { return Transform(); }
};

}  // namespace orvo
