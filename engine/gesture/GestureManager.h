#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class Collider2D;
class Gesture;

// Turns this frame's touches and mouse into gesture pointers. A press is hit-tested through the
// cameras, front one (highest depth) first, against the 2D colliders each camera shows, nearest
// to the camera first; the gestures of the collider's object and of its ancestors receive it.
// While mouse-as-touch is on the mouse is already a touch, so it is not read a second time.
// Main thread only; GestureDriver runs it once a frame.
class GestureManager {
  public:
    struct Hit {
        Collider2D* collider = nullptr;
        Camera* camera = nullptr;
    };

    // Return whether pointers reach gestures (on by default).
    static bool deliveryEnabled();
    // Switch delivery: while off no press reaches a gesture, and switching off cancels the
    // gestures that hold pointers. Pointers pressed while off stay unassigned until lifted.
    static void SetDeliveryEnabled(bool enabled);

    // Return the front collider under the screen point and its camera (null when none). Trigger
    // colliders count, whatever the physics query setting. Valid during the calling function.
    static Hit HitTest(Vector2 screenPoint);

    // Read this frame's input and deliver it: presses, then moves, then releases, then ticks.
    static void Update();
    // Forget all pointers and gestures and switch delivery on (a fresh runtime).
    static void Reset();

  private:
    friend class Gesture;

    // A gesture left Idle: it gets ticks until it returns.
    static void Activate(Gesture& gesture);
    // A gesture went back to Idle or off: it keeps no pointers here.
    static void Forget(Gesture& gesture);
    // A continuous gesture began: tell the others holding its pointers.
    static void NotifyBegan(Gesture& gesture);
};

}  // namespace engine
