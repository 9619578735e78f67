/*
 * Builds one camera-facing quad for each live particle and hands them to the draw queue as a
 * single batch. Collect asks for room for the whole batch first, fills the vertices in place, and
 * only then tests visibility, withdrawing the batch if nothing shows. The sprite chosen in
 * SetSprite supplies texture, texture coordinates and default material.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/SpriteCollection.h"

namespace engine {

void ParticleSystemRenderer::SetSprite(std::shared_ptr<SpriteCollection> collection, int spriteId) {
    collection_ = std::move(collection);
    spriteId_ = spriteId;
}

const std::shared_ptr<Material>& ParticleSystemRenderer::DefaultMaterial() const {
    return collection_ ? collection_->material() : SpriteRenderer::SpriteDefaultMaterial();
}

// A zero-size box at the object's position says nothing about where the particles are; culling is
// left to Collect, which tests the finished vertices.
Bounds ParticleSystemRenderer::bounds() const {
    return Bounds(transform().position(), Vector3::zero);
}

void ParticleSystemRenderer::Collect(DrawQueue& queue, const Camera& camera) {
    const auto* system = gameObject().GetComponent<ParticleSystem>();
    const Material* material = DrawMaterial();
    if (system == nullptr || material == nullptr || system->particleCount() == 0) return;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    const Texture* texture = nullptr;
    // The id is checked here at each draw, not in SetSprite; an invalid one leaves the full
    // texture rectangle and a null texture.
    if (collection_ && collection_->IsValidSpriteId(spriteId_)) {
        uv = collection_->definition(spriteId_).uv;
        texture = collection_->texture().get();
    }
    const bool local = system->main().simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    const Vector3 right = camera.transform().right();
    const Vector3 up = camera.transform().up();
    const Vector3 origin{toWorld.m[12], toWorld.m[13], toWorld.m[14]};
    const int count = system->particleCount();
    // The whole batch gets one depth, taken at the object's origin, even when particles are
    // simulated in world space.
    Vertex* out = queue.AddQuads(*this, material, texture, queue.Depth(origin), count);
    const float us[4] = {uv.x, uv.x, uv.x + uv.width, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + uv.height, uv.y + uv.height, uv.y};
    const float cx[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    const float cy[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
    for (const Particle& p : system->particles()) {
        // Only the centre goes through the object's matrix, so its scale spreads local particles
        // apart without enlarging their quads.
        const Vector3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        const float c = std::cos(p.rotation * Mathf::Deg2Rad) * p.startSize;
        const float s = std::sin(p.rotation * Mathf::Deg2Rad) * p.startSize;
        const Color32 colour(p.GetCurrentColor(*system));
        for (int i = 0; i < 4; ++i) {
            // Turns the corner counterclockwise in the camera plane: at 90 degrees and size 2,
            // corner (-0.5, -0.5) becomes (1, -1).
            const float x = cx[i] * c - cy[i] * s;
            const float y = cx[i] * s + cy[i] * c;
            const Vector3 corner = centre + right * x + up * y;
            *out++ = Vertex{corner.x, corner.y, corner.z, us[i], vs[i], colour};
        }
    }
    // The loop has moved out past the last vertex, so stepping back four per particle finds the
    // start of the batch.
    if (!queue.Sees(out - count * 4, count * 4)) queue.DropLast();
}

}  // namespace engine
