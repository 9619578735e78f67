#pragma once

#include "engine/render/Renderer.h"
#include "framework/tween/ColorComponentTarget.h"

namespace orvo {

// A game object target whose colour is the shared material's colour (every renderer sharing it
// changes).
class RendererTarget : public ColorComponentTarget<engine::Renderer> {
  public:
    engine::Color GetColor() override;
    void SetColor(engine::Color value) override;
};

}  // namespace orvo
