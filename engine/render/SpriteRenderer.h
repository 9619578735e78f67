#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture;

// Draws one textured rectangle: a region of a texture, a size in world units around a pivot,
// tinted by a colour. Sprites sharing a texture and material batch into one draw call.
class SpriteRenderer : public Renderer {
  public:
    Color color() const noexcept { return color_; }
    void SetColor(Color colour) { color_ = colour; }
    const std::shared_ptr<Texture>& texture() const noexcept { return texture_; }
    // Show the region (in texture coordinates, 0..1) of the texture at a world size; the pivot
    // is the fraction of the size that sits at the transform's origin.
    void SetSprite(std::shared_ptr<Texture> texture, const Rect& region, Vector2 size,
                   Vector2 pivot = {0.5f, 0.5f});
    Vector2 size() const noexcept { return size_; }
    bool flipX() const noexcept { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const noexcept { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    Bounds bounds() const override;
    void Collect(DrawQueue& queue, const Camera& camera) override;
    bool CullsInCollect() const override { return true; }

    // The material sprites draw with when none is set ("Sprites/Default").
    static const std::shared_ptr<Material>& SpriteDefaultMaterial();

  protected:
    const std::shared_ptr<Material>& DefaultMaterial() const override {
        return SpriteDefaultMaterial();
    }

  private:
    Rect LocalRect() const;

    Color color_ = Color::white;
    std::shared_ptr<Texture> texture_;
    Rect region_{0.0f, 0.0f, 1.0f, 1.0f};
    Vector2 size_{1.0f, 1.0f};
    Vector2 pivot_{0.5f, 0.5f};
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
