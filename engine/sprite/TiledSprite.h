#pragma once

#include "engine/sprite/DimensionedSprite.h"

namespace engine {

// A sprite repeated to fill its dimensions; the last row and column are cut to fit.
class TiledSprite : public DimensionedSprite {
  protected:
    int QuadCount(const SpriteDefinition& sprite) const override;
    void WriteQuads(Vertex* out, const Matrix4x4& toWorld,
                    const SpriteDefinition& sprite) const override;

  private:
    // Repeats along each axis, bounded so a huge size cannot ask for millions of quads.
    void Repeats(const SpriteDefinition& sprite, int& columns, int& rows) const;
};

}  // namespace engine
