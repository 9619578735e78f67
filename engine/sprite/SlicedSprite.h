#pragma once

#include "engine/sprite/DimensionedSprite.h"

namespace engine {

// A sprite stretched to its dimensions with its corners kept: the slice borders of the sprite
// stay their size, the edges stretch one way and the middle both.
class SlicedSprite : public DimensionedSprite {
  protected:
    int QuadCount(const SpriteDefinition& sprite) const override;
    void WriteQuads(Vertex* out, const Matrix4x4& toWorld,
                    const SpriteDefinition& sprite) const override;
};

}  // namespace engine
