#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Settings of the 3D stand-in physics of the running engine.
class Physics {
  public:
    // Return the gravity in world units per second squared (the 2D default: a tile-scaled
    // fall, see the 2D world).
    static Vector3 gravity();
    // Set the gravity; non-finite values are refused and logged.
    static void SetGravity(Vector3 gravity);
};

}  // namespace engine
