#pragma once

#include "engine/math/Vector2.h"
#include "engine/sprite/BaseSprite.h"

namespace engine {

// A sprite stretched to a size in sprite pixels with its corners kept: the slice borders of
// the sprite stay their size, the edges stretch one way and the middle both.
class SlicedSprite : public BaseSprite {
  public:
    Vector2 dimensions() const noexcept { return dimensions_; }
    void SetDimensions(Vector2 pixels) { dimensions_ = pixels; }

  protected:
    Rect LocalRect(const SpriteDefinition& sprite) const override;
    int QuadCount(const SpriteDefinition& sprite) const override;
    void WriteQuads(Vertex* out, const Matrix4x4& toWorld,
                    const SpriteDefinition& sprite) const override;

  private:
    Vector2 dimensions_{100.0f, 100.0f};
};

}  // namespace engine
