#pragma once

namespace engine {

// Make the sprite kit's properties animatable by clips: "BaseSprite.spriteName" (text) and
// "BaseSprite.color.r/g/b/a" and "SpriteRenderer.color.r/g/b/a" (floats). Safe to call again.
void RegisterSpriteAnimationBindings();

}  // namespace engine
