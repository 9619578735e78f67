/*
 * Forwards colour reads and writes straight to the sprite renderer, keeping no copy.
 */
#include "framework/tween/SpriteRendererTarget.h"

namespace orvo {

engine::Color SpriteRendererTarget::GetColor() {
    return ColorComponent().color();
}

void SpriteRendererTarget::SetColor(engine::Color value) {
    ColorComponent().SetColor(value);
}

}  // namespace orvo
