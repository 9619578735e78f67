#pragma once

#include <vector>

#include "engine/render/DrawQueue.h"

namespace engine {

class Camera;
class GraphicsDevice;

// Draws a frame: every enabled camera in depth order (ties in creation order) into its
// target, each clearing as its flags say and drawing the renderers on its culling mask that
// it sees. When no camera clears the whole window first, the window is cleared to the
// device's clear colour, so nothing of the last frame shows through.
class SceneRenderer {
  public:
    // Draw the frame on the device.
    void Render(GraphicsDevice& device);
    // Draw what one camera sees (the camera's own clear included).
    void RenderCamera(GraphicsDevice& device, const Camera& camera);

  private:
    DrawQueue queue_;
    std::vector<Camera*> cameras_;
};

}  // namespace engine
