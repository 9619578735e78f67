/*
 * Draws a mesh by joining the filter on the same object with the renderer's material and the
 * transform's world matrix. The filter is looked up on each call, so a swapped mesh is picked up,
 * and without a filter or mesh nothing is queued.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

const MeshFilter* MeshRenderer::Filter() const {
    return gameObject().GetComponent<MeshFilter>();
}

const std::shared_ptr<Material>& MeshRenderer::DefaultMaterial() const {
    return SpriteRenderer::SpriteDefaultMaterial();
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = Filter();
    if (filter == nullptr || !filter->sharedMesh()) return Bounds(transform().position(), {});
    const Bounds local = filter->sharedMesh()->bounds();
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    Bounds world(toWorld.MultiplyPoint3x4(local.min()), {});
    // Rotation can make any corner the outermost, so all eight are transformed. Corner 0 seeded
    // the box; the bits of i pick the rest, so i = 5 (binary 101) takes hi.x, lo.y and hi.z.
    for (int i = 1; i < 8; ++i) {
        const Vector3 lo = local.min();
        const Vector3 hi = local.max();
        world.Encapsulate(toWorld.MultiplyPoint3x4(
            {(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z}));
    }
    return world;
}

void MeshRenderer::Collect(DrawQueue& queue, const Camera&) {
    const MeshFilter* filter = Filter();
    const Material* material = DrawMaterial();
    if (filter == nullptr || !filter->sharedMesh() || material == nullptr) return;
    queue.AddMesh(*this, material, nullptr, queue.Depth(transform().position()),
                  *filter->sharedMesh(), transform().localToWorldMatrix());
}

}  // namespace engine
