#pragma once

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class BoxCollider2D;
class RectTransform;
}  // namespace engine

namespace orvo {

// Keeps a box collider the size of its object's UI rectangle less four paddings, refitting
// whenever the rectangle's size changes.
class BoxColliderScaler : public engine::MonoBehaviour {
  public:
    float Left() const noexcept { return left_; }
    float Top() const noexcept { return top_; }
    float Right() const noexcept { return right_; }
    float Bottom() const noexcept { return bottom_; }
    // Each setter stores the padding and refits.
    void SetLeft(float value);
    void SetTop(float value);
    void SetRight(float value);
    void SetBottom(float value);

    // Take the object's RectTransform and BoxCollider2D where unset, zero the paddings, refit.
    void Reset();
    // Fit the collider to the padded rectangle; nothing while either is missing.
    void OnRectTransformDimensionsChange() override;

    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::BoxCollider2D> boxCollider;

  private:
    float left_ = 0.0f;
    float top_ = 0.0f;
    float right_ = 0.0f;
    float bottom_ = 0.0f;
};

}  // namespace orvo
