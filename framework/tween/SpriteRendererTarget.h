#pragma once

#include "engine/render/SpriteRenderer.h"
#include "framework/tween/ColorComponentTarget.h"

namespace orvo {

// A game object target whose colour is the sprite renderer's colour.
class SpriteRendererTarget : public ColorComponentTarget<engine::SpriteRenderer> {
  public:
    engine::Color GetColor() override;
    void SetColor(engine::Color value) override;
};

}  // namespace orvo
