/*
 * Queues one textured quad over the rectangle, unless there is no material or the camera may not
 * draw it.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/RectTransform.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Quad.h"

namespace engine {

void RawImage::Collect(DrawQueue& queue, const Camera& camera) {
    const Material* material = DrawMaterial();
    if (material == nullptr || !DrawnBy(camera)) return;
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    // Elements 12 to 14 are the matrix's translation, so depth is measured at the transform's
    // origin.
    const Vector3 origin{toWorld.m[12], toWorld.m[13], toWorld.m[14]};
    Vertex* out = queue.AddQuads(*this, material, texture_.get(), queue.Depth(origin), 1);
    WriteQuad(out, toWorld, rectTransform().rect(), uvRect_, Color32(color()));
}

}  // namespace engine
