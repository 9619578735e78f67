#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Covers the whole view of each camera that draws it, at the depth of its own transform (for
// post effects and screen wipes). Texture coordinates run 0..1 over the view.
class FullScreenQuad : public Renderer {
  public:
    // Seen by every camera: its size is the camera's view.
    Bounds bounds() const override;
    void Collect(DrawQueue& queue, const Camera& camera) override;
};

}  // namespace engine
