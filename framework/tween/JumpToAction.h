/*
 * Declares a jump with a fixed landing point, whose offset is worked out again from the target's
 * position at each start.
 */
#pragma once

#include "framework/tween/JumpByAction.h"

namespace orvo {

// Jumps to a destination; see JumpByAction.
class JumpToAction : public JumpByAction {
  public:
    // The destination passed to the base as its offset only fills the field until StartWithTarget
    // replaces it.
    JumpToAction(int space, int jumps, engine::Vector3 destination, float height, float duration)
        : JumpByAction(space, jumps, destination, height, duration), destination(destination) {}
    JumpToAction(int space, int jumps, float x, float y, float z, float height, float duration)
        : JumpToAction(space, jumps, engine::Vector3{x, y, z}, height, duration) {}

    void StartWithTarget(ActionTarget& target) override;

  protected:
    engine::Vector3 destination;
};

}  // namespace orvo
