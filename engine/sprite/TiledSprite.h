#pragma once

#include "engine/math/Vector2.h"
#include "engine/sprite/BaseSprite.h"

namespace engine {

// A sprite repeated to fill a size in sprite pixels; the last row and column are cut to fit.
class TiledSprite : public BaseSprite {
  public:
    Vector2 dimensions() const noexcept { return dimensions_; }
    void SetDimensions(Vector2 pixels) { dimensions_ = pixels; }

  protected:
    Rect LocalRect(const SpriteDefinition& sprite) const override;
    int QuadCount(const SpriteDefinition& sprite) const override;
    void WriteQuads(Vertex* out, const Matrix4x4& toWorld,
                    const SpriteDefinition& sprite) const override;

  private:
    // Repeats along each axis, bounded so a huge size cannot ask for millions of quads.
    void Repeats(const SpriteDefinition& sprite, int& columns, int& rows) const;

    Vector2 dimensions_{100.0f, 100.0f};
};

}  // namespace engine
