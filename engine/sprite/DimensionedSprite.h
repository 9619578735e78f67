#pragma once

#include "engine/math/Vector2.h"
#include "engine/sprite/BaseSprite.h"

namespace engine {

// A sprite kind drawn at a size of its own in sprite pixels (140 to a tile) around the sprite's
// pivot, rather than at the sprite's size: the base of sliced and tiled sprites.
class DimensionedSprite : public BaseSprite {
  public:
    Vector2 dimensions() const noexcept { return dimensions_; }
    void SetDimensions(Vector2 pixels) {
        dimensions_ = pixels;
        LookChanged();
    }

  protected:
    Rect LocalRect(const SpriteDefinition& sprite) const override;

  private:
    Vector2 dimensions_{100.0f, 100.0f};
};

}  // namespace engine
