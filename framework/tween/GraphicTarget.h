#pragma once

#include "engine/ui/Graphic.h"
#include "framework/tween/ColorComponentTarget.h"

namespace orvo {

// A game object target whose colour is the UI graphic's colour.
class GraphicTarget : public ColorComponentTarget<engine::Graphic> {
  public:
    engine::Color GetColor() override;
    void SetColor(engine::Color value) override;
};

}  // namespace orvo
