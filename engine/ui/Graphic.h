#pragma once

#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Canvas;
class RectTransform;

// Base of what a canvas shows: a coloured thing filling its rect transform. A graphic under a
// canvas with a camera draws only through that camera.
class Graphic : public Renderer {
  public:
    Color color() const noexcept { return color_; }
    virtual void SetColor(Color colour) { color_ = colour; }
    // Return the object's rect transform (added when the graphic is).
    RectTransform& rectTransform() const;
    // Return the canvas above it, or null.
    Canvas* canvas() const;

    void Awake() override;
    Bounds bounds() const override;

  protected:
    // Whether the camera may draw it.
    bool DrawnBy(const Camera& camera) const;
    const std::shared_ptr<Material>& DefaultMaterial() const override;

  private:
    Color color_ = Color::white;
};

}  // namespace engine
