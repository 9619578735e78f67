/*
 * Draws a sprite as a three by three grid of quads by cutting each axis at four positions, once in
 * object space and once in the atlas, and pairing the cuts cell by cell.
 */
#include "engine/sprite/SlicedSprite.h"

#include <algorithm>

#include "engine/render/Quad.h"
#include "engine/sprite/SpriteCollection.h"

namespace engine {

// Must match the quads WriteQuads writes, even when a zero border leaves some without area.
int SlicedSprite::QuadCount(const SpriteDefinition&) const {
    return 9;
}

void SlicedSprite::WriteQuads(Vertex* out, const Matrix4x4& toWorld,
                              const SpriteDefinition& sprite) const {
    const Rect area = ScaledRect(LocalRect(sprite));
    // Borders shrink together when the size is smaller than both of them.
    const float left = sprite.borders.x;
    const float right = sprite.borders.y;
    const float top = sprite.borders.z;
    const float bottom = sprite.borders.w;
    // Borders of 40 and 40 pixels in a width of 60 give 60 / 80 = 0.75, so both are drawn 30 wide.
    // Without borders the test avoids a division by zero.
    const float shrinkX = std::min(1.0f, left + right > 0 ? dimensions().x / (left + right) : 1.0f);
    const float shrinkY = std::min(1.0f, top + bottom > 0 ? dimensions().y / (top + bottom) : 1.0f);
    // Units per pixel, carrying the sign of the mesh scale so that borders still run inward under
    // a flip.
    const float unitsX = area.width / std::max(dimensions().x, 1e-6f);
    const float unitsY = area.height / std::max(dimensions().y, 1e-6f);
    const float xs[4] = {area.x, area.x + left * shrinkX * unitsX,
                         area.x + area.width - right * shrinkX * unitsX, area.x + area.width};
    const float ys[4] = {area.y, area.y + bottom * shrinkY * unitsY,
                         area.y + area.height - top * shrinkY * unitsY, area.y + area.height};
    const Rect& uv = sprite.uv;
    const float du = uv.width / sprite.pixelSize.x;
    const float dv = uv.height / sprite.pixelSize.y;
    // The texture cuts use the full borders, so shrunk corners show their whole art at a smaller
    // size.
    const float us[4] = {uv.x, uv.x + left * du, uv.x + uv.width - right * du, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + bottom * dv, uv.y + uv.height - top * dv, uv.y + uv.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Widths may be negative under a flipping scale; the corners keep their order.
            WriteQuad(
                out, toWorld, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, vertexColor());
            out += 4;
        }
    }
}

}  // namespace engine
