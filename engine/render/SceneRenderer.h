#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawQueue.h"
#include "engine/render/Vertex.h"

namespace engine {

class Camera;
class GraphicsDevice;
class Material;

// Draws a frame: every enabled camera in depth order (ties in creation order) into its
// target, each clearing as its flags say and drawing the renderers on its culling mask that
// it sees. When no camera clears the whole window first, the window is cleared to the
// device's clear colour, so nothing of the last frame shows through. The debug lines of the
// frame are drawn by every camera over what it drew, then forgotten.
class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();

    // Draw the frame on the device.
    void Render(GraphicsDevice& device);
    // Draw what one camera sees (the camera's own clear included).
    void RenderCamera(GraphicsDevice& device, const Camera& camera);

  private:
    void DrawDebugLines(GraphicsDevice& device);

    DrawQueue queue_;
    std::vector<Camera*> cameras_;
    std::shared_ptr<Material> lineMaterial_;
    bool lineMaterialTried_ = false;  // a missing shader is reported once
    std::vector<Vertex> lineVertices_;
    std::vector<std::uint32_t> lineIndices_;
};

}  // namespace engine
