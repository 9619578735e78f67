/*
 * Fills a sprite's dimensions with a grid of copies of its image, row by row from the corner of
 * the sprite's scaled rectangle. Repeats works out the grid from the dimensions and the sprite's
 * pixel size. QuadCount and WriteQuads both go through it, so the number of quads reported matches
 * the number written while the dimensions stay the same between the two calls.
 */
#include "engine/sprite/TiledSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Quad.h"
#include "engine/sprite/SpriteCollection.h"

namespace engine {
namespace {

// 256 x 256 repeats is far beyond any backdrop; more would only be a mistake in the size.
constexpr int kMaxRepeats = 256;

}  // namespace

void TiledSprite::Repeats(const SpriteDefinition& sprite, int& columns, int& rows) const {
    // The negated tests also turn NaN into zero repeats. The cap applies while the value is still
    // a float, because converting a huge float to int is undefined.
    const auto count = [](float length, float tile) {
        if (!(length > 0.0f) || !(tile > 0.0f)) return 0;
        return static_cast<int>(std::min<float>(std::ceil(length / tile), kMaxRepeats));
    };
    columns = count(dimensions().x, sprite.pixelSize.x);
    rows = count(dimensions().y, sprite.pixelSize.y);
}

int TiledSprite::QuadCount(const SpriteDefinition& sprite) const {
    int columns = 0;
    int rows = 0;
    Repeats(sprite, columns, rows);
    return columns * rows;
}

void TiledSprite::WriteQuads(Vertex* out, const Matrix4x4& toWorld,
                             const SpriteDefinition& sprite) const {
    int columns = 0;
    int rows = 0;
    Repeats(sprite, columns, rows);
    const Rect area = ScaledRect(LocalRect(sprite));
    const float unitsX = area.width / dimensions().x;
    const float unitsY = area.height / dimensions().y;
    for (int row = 0; row < rows; ++row) {
        const float y0 = static_cast<float>(row) * sprite.pixelSize.y;
        const float h = std::min(sprite.pixelSize.y, dimensions().y - y0);
        for (int col = 0; col < columns; ++col) {
            const float x0 = static_cast<float>(col) * sprite.pixelSize.x;
            // At 100 wide with 32-wide tiles there are four columns; the last starts at 96, is 4
            // wide and shows 4/32 of the UV width.
            const float w = std::min(sprite.pixelSize.x, dimensions().x - x0);
            const Rect local{area.x + x0 * unitsX, area.y + y0 * unitsY, w * unitsX, h * unitsY};
            const Rect uv{sprite.uv.x, sprite.uv.y, sprite.uv.width * (w / sprite.pixelSize.x),
                          sprite.uv.height * (h / sprite.pixelSize.y)};
            WriteQuad(out, toWorld, local, uv, vertexColor());
            out += 4;
        }
    }
}

}  // namespace engine
