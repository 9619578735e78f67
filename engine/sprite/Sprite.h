#pragma once

#include "engine/sprite/BaseSprite.h"

namespace engine {

// A plain sprite: the atlas region at its own size (140 pixels to 58 units) around its pivot.
class Sprite : public BaseSprite {};

}  // namespace engine
