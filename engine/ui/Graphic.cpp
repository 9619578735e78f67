/*
 * Gives UI graphics their shared parts: a RectTransform added on Awake, the test of which camera
 * may draw, a default material and world bounds taken from the rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Quad.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Graphic::Awake() {
    if (dynamic_cast<RectTransform*>(&transform()) == nullptr)
        gameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const {
    // The cast is unchecked and relies on Awake having run.
    return static_cast<RectTransform&>(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

bool Graphic::DrawnBy(const Camera& camera) const {
    const Canvas* root = canvas();
    // Without a canvas, or under one with no camera set, any camera may draw it.
    return root == nullptr || !root->worldCamera || root->worldCamera.Get() == &camera;
}

const std::shared_ptr<Material>& Graphic::DefaultMaterial() const {
    return SpriteRenderer::SpriteDefaultMaterial();
}

Bounds Graphic::bounds() const {
    return WorldBoundsOf(transform().localToWorldMatrix(), rectTransform().rect());
}

}  // namespace engine
