#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;
class SpriteCollection;

// Draws the particles of the system on its object as quads facing the camera, each showing
// the sprite set here (a white square without one) in the particle's colour.
class ParticleSystemRenderer : public Renderer {
  public:
    void SetSprite(std::shared_ptr<SpriteCollection> collection, int spriteId);

    Bounds bounds() const override;
    void Collect(DrawQueue& queue, const Camera& camera) override;
    bool CullsInCollect() const override { return true; }

  protected:
    const std::shared_ptr<Material>& DefaultMaterial() const override;

  private:
    std::shared_ptr<SpriteCollection> collection_;
    int spriteId_ = 0;
};

}  // namespace engine
