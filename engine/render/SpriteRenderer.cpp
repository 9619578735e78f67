/*
 * Draws a sprite as one quad of four vertices in a DrawQueue. Collect picks the material,
 * expresses flips through the texture coordinates, writes the quad with the transform's matrix and
 * takes it out again if the queue does not see it. bounds uses the same local rectangle as
 * Collect.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Material.h"
#include "engine/render/Quad.h"

namespace engine {

const std::shared_ptr<Material>& SpriteRenderer::SpriteDefaultMaterial() {
    static const std::shared_ptr<Material> material = Material::WithShader("Sprites/Default");
    return material;
}

void SpriteRenderer::SetSprite(std::shared_ptr<Texture> texture, const Rect& region, Vector2 size,
                               Vector2 pivot) {
    texture_ = std::move(texture);
    region_ = region;
    size_ = size;
    pivot_ = pivot;
}

// The pivot lands on the local origin: size 2 x 4 with pivot (0.5, 0.5) gives x -1, y -2, width 2,
// height 4.
Rect SpriteRenderer::LocalRect() const {
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

Bounds SpriteRenderer::bounds() const {
    return WorldBoundsOf(transform().localToWorldMatrix(), LocalRect());
}

void SpriteRenderer::Collect(DrawQueue& queue, const Camera&) {
    const Material* material = DrawMaterial();
    if (material == nullptr) return;
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    Rect uv = region_;
    // A flip starts at the far edge and runs backwards: x 0.25 with width 0.5 becomes x 0.75 with
    // width -0.5.
    if (flipX_) uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
    if (flipY_) uv = {uv.x, uv.y + uv.height, uv.width, -uv.height};
    const Vector3 origin{toWorld.m[12], toWorld.m[13], toWorld.m[14]};
    Vertex* out = queue.AddQuads(*this, material, texture_.get(), queue.Depth(origin), 1);
    WriteQuad(out, toWorld, LocalRect(), uv, Color32(color_));
    // The test needs the finished vertices, so the quad is added and written before it can be
    // dropped.
    if (!queue.Sees(out, 4)) queue.DropLast();
}

}  // namespace engine
