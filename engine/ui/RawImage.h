#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

// Shows a texture (a render texture too) over its rectangle, tinted by its colour.
class RawImage : public Graphic {
  public:
    const std::shared_ptr<Texture>& texture() const noexcept { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    // The part of the texture shown, in texture coordinates.
    Rect uvRect() const noexcept { return uvRect_; }
    void SetUVRect(const Rect& rect) { uvRect_ = rect; }

    void Collect(DrawQueue& queue, const Camera& camera) override;

  private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
