/*
 * Forwards colour reads and writes straight to the sprite component, keeping no copy.
 */
#include "framework/tween/Tk2dSpriteTarget.h"

namespace orvo {

engine::Color Tk2dSpriteTarget::GetColor() {
    return ColorComponent().color();
}

void Tk2dSpriteTarget::SetColor(engine::Color value) {
    ColorComponent().SetColor(value);
}

}  // namespace orvo
