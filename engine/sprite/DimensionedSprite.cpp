/*
 * Sizes a sprite's rectangle by its own dimensions, in world units, with the pivot at the origin.
 */
#include "engine/sprite/DimensionedSprite.h"

#include "engine/sprite/SpriteCollection.h"

namespace engine {

Rect DimensionedSprite::LocalRect(const SpriteDefinition& sprite) const {
    const Vector2 size = dimensions_ * SpriteCollection::kUnitsPerPixel;
    return {-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
}

}  // namespace engine
