/*
 * Colour reads and writes go straight to the graphic that ColorComponent returns.
 */
#include "framework/tween/GraphicTarget.h"

namespace orvo {

engine::Color GraphicTarget::GetColor() {
    return ColorComponent().color();
}

void GraphicTarget::SetColor(engine::Color value) {
    ColorComponent().SetColor(value);
}

}  // namespace orvo
