/*
 * Fits a canvas to its camera's view: Awake makes sure there is a RectTransform, and Place copies
 * the camera's pose and scales canvas units to pixels.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"

namespace engine {

void Canvas::Awake() {
    if (dynamic_cast<RectTransform*>(&transform()) == nullptr)
        gameObject().AddComponent<RectTransform>();
    Place();
}

RectTransform& Canvas::rectTransform() const {
    return static_cast<RectTransform&>(transform());
}

void Canvas::Place() {
    Camera* camera = worldCamera.Get();
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (camera == nullptr || rect == nullptr) return;
    // At least one pixel, so the division below never meets zero.
    const int height = std::max(camera->pixelHeight(), 1);
    const int width = std::max(camera->pixelWidth(), 1);
    // orthographicSize is half the view's height: a size of 5 over 1000 pixels gives 0.01 world
    // units per pixel.
    const float unitsPerPixel = 2.0f * camera->orthographicSize() / static_cast<float>(height);
    const Transform& eye = camera->transform();
    rect->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
    rect->SetPosition(eye.position() + eye.forward() * planeDistance);
    rect->SetRotation(eye.rotation());
    rect->SetLocalScale({unitsPerPixel, unitsPerPixel, unitsPerPixel});
}

}  // namespace engine
