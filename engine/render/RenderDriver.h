#pragma once

#include "engine/render/SceneRenderer.h"

namespace engine {

class Runtime;

// Connects the renderer to a runtime's frames: after LateUpdate each frame is drawn on the
// current graphics device (the null one in headless runs).
class RenderDriver {
  public:
    explicit RenderDriver(Runtime& runtime);
    ~RenderDriver();
    RenderDriver(const RenderDriver&) = delete;
    RenderDriver& operator=(const RenderDriver&) = delete;

    SceneRenderer& renderer() noexcept { return renderer_; }

  private:
    Runtime& runtime_;
    SceneRenderer renderer_;
    int hook_ = 0;
};

}  // namespace engine
