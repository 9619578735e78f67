#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/gesture/GestureDriver.h"
#include "engine/gesture/GestureManager.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DDriver.h"
#include "engine/render/Camera.h"
#include "tests/support/InputEngineTest.h"

namespace engine {

// Scripted input, 2D physics and gestures on the headless 1280x720 screen, with a camera that
// shows one world unit per pixel: world (x, y) at z = 0 is pixel (x, y).
class GestureEngineTest : public InputEngineTest {
  protected:
    GestureEngineTest() : physics2d_(runtime()), gestures_(runtime()) {
        camera_ = MakeCamera("Camera", 0.0f);
    }

    static Camera* MakeCamera(const std::string& name, float depth) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({640.0f, 360.0f, -10.0f});
        auto* camera = object->AddComponent<Camera>();
        camera->SetOrthographicSize(360.0f);
        camera->SetDepth(depth);
        return camera;
    }
    // Make an object at (x, y, z) with a box collider of the size.
    static GameObject* MakeTarget(const std::string& name, Vector3 position,
                                  Vector2 size = {100.0f, 100.0f}) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(position);
        object->AddComponent<BoxCollider2D>()->SetSize(size);
        return object;
    }
    // Press in one frame, lift in the next.
    void Tap(Vector2 at, int finger = 0) {
        TouchDown(finger, at);
        StepFrames(1);
        TouchUp(finger, at);
        StepFrames(1);
    }
    // Press, move in steps (one frame each), lift.
    void Drag(int finger, Vector2 from, Vector2 to, int steps) {
        TouchDown(finger, from);
        StepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            TouchMove(finger, from + (to - from) * (static_cast<float>(i) / steps));
            StepFrames(1);
        }
        TouchUp(finger, to);
        StepFrames(1);
    }

    Camera* camera_ = nullptr;

  private:
    Physics2DDriver physics2d_;
    GestureDriver gestures_;
};

}  // namespace engine
