#pragma once

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class RectTransform;
class SlicedSprite;
}  // namespace engine

namespace orvo {

// Keeps a sliced sprite exactly as large as its object's UI rectangle, whatever the sprite's
// own mesh scale.
class SlicedScaler : public engine::MonoBehaviour {
  public:
    // Take the object's RectTransform and SlicedSprite for the fields that are unset.
    void Reset();
    // Size the sprite to the rectangle; nothing while either is missing.
    void OnRectTransformDimensionsChange() override;

    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::SlicedSprite> slicedSprite;
};

}  // namespace orvo
