#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Settings of the 3D stand-in physics of the running engine.
class Physics {
  public:
    // Return the gravity in world units per second squared ((0, -9.81, 0) by default, as in
    // the 2D world).
    static Vector3 gravity();
    // Set the gravity; non-finite values are refused and logged.
    static void SetGravity(Vector3 gravity);
};

}  // namespace engine
