/*
 * Turns the size of a UI rectangle into sliced-sprite dimensions whenever the rectangle changes,
 * working on the two handles that Reset fills.
 */
#include "framework/ui/SlicedScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/sprite/SlicedSprite.h"

namespace orvo {

void SlicedScaler::Reset() {
    if (!rectTransform) rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    if (!slicedSprite) slicedSprite = GetComponent<engine::SlicedSprite>();
}

void SlicedScaler::OnRectTransformDimensionsChange() {
    MonoBehaviour::OnRectTransformDimensionsChange();
    engine::RectTransform* rect = rectTransform.Get();
    engine::SlicedSprite* sprite = slicedSprite.Get();
    if (rect == nullptr || sprite == nullptr) return;
    const engine::Vector2 size = rect->rect().size();
    const engine::Vector3 scale = sprite->scale();
    // The sprite's own scale enlarges its dimensions, so it is divided out first: a width of 200
    // at scale 2 gives 100.
    const engine::Vector2 dimensions{size.x / scale.x, size.y / scale.y};
    // Setting the dimensions marks the sprite's quads for rewriting: only a real change should.
    if (dimensions != sprite->dimensions()) sprite->SetDimensions(dimensions);
}

}  // namespace orvo
