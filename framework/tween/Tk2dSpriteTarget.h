#pragma once

#include "engine/sprite/BaseSprite.h"
#include "framework/tween/ColorComponentTarget.h"

namespace orvo {

// A game object target whose colour is the sprite-kit sprite's colour.
class Tk2dSpriteTarget : public ColorComponentTarget<engine::BaseSprite> {
  public:
    engine::Color GetColor() override;
    void SetColor(engine::Color value) override;
};

}  // namespace orvo
