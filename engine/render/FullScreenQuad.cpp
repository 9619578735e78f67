/*
 * Adds one quad per camera, its corners found by turning the viewport's corners back into world
 * space.
 */
#include "engine/render/FullScreenQuad.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawQueue.h"

namespace engine {

Bounds FullScreenQuad::bounds() const {
    // A quarter of the largest float can still be doubled without overflowing to infinity.
    const float huge = std::numeric_limits<float>::max() / 4.0f;
    return Bounds(Vector3::zero, {huge, huge, huge});
}

void FullScreenQuad::Collect(DrawQueue& queue, const Camera& camera) {
    const Material* material = DrawMaterial();
    if (material == nullptr) return;
    // Inside the clip range, so the camera never cuts the quad away.
    const float depth = std::clamp(queue.Depth(transform().position()),
                                   camera.nearClipPlane() + 1e-3f, camera.farClipPlane() - 1e-3f);
    Vertex* out = queue.AddQuads(*this, material, nullptr, depth, 1);
    // The corners run bottom left, top left, top right, bottom right, the order AddQuads expects.
    const float us[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float vs[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = camera.ViewportToWorldPoint({us[i], vs[i], depth});
        out[i] = Vertex{p.x, p.y, p.z, us[i], vs[i], Color32{255, 255, 255, 255}};
    }
}

}  // namespace engine
