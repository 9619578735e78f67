#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the object's MeshFilter with the renderer's material, triangles in index
// order (text relies on it: later glyphs draw over earlier ones).
class MeshRenderer : public Renderer {
  public:
    Bounds bounds() const override;
    void Collect(DrawQueue& queue, const Camera& camera) override;

  protected:
    const std::shared_ptr<Material>& DefaultMaterial() const override;

  private:
    const MeshFilter* Filter() const;
};

}  // namespace engine
