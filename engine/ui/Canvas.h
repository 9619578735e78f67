#pragma once

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {

class Camera;
class RectTransform;

// The root of a UI: bound to a camera, it covers that camera's view on a plane at a distance in
// front of it (negative distances lie behind the camera's position; the host's cameras clip
// both ways), one canvas unit per pixel of the view. Without a camera it stays where it is
// placed (a world-space UI). Its graphics draw only through its camera.
class Canvas : public MonoBehaviour {
  public:
    Handle<Camera> worldCamera;
    float planeDistance = 100.0f;

    void Awake() override;
    // Place the canvas on its camera's plane now (done again every frame before drawing).
    void Place();
    void LateUpdate() override { Place(); }
    RectTransform& rectTransform() const;
};

}  // namespace engine
