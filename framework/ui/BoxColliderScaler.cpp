/*
 * Fits a 2D box collider to a UI rectangle shrunk by four paddings. The setters, Reset and the
 * resize callback all end in one refit, which starts from the current rectangle, so repeated calls
 * do not accumulate.
 */
#include "framework/ui/BoxColliderScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics2d/BoxCollider2D.h"

namespace orvo {

void BoxColliderScaler::SetLeft(float value) {
    left_ = value;
    OnRectTransformDimensionsChange();
}

void BoxColliderScaler::SetTop(float value) {
    top_ = value;
    OnRectTransformDimensionsChange();
}

void BoxColliderScaler::SetRight(float value) {
    right_ = value;
    OnRectTransformDimensionsChange();
}

void BoxColliderScaler::SetBottom(float value) {
    bottom_ = value;
    OnRectTransformDimensionsChange();
}

void BoxColliderScaler::Reset() {
    // The cast gives null on an object with a plain transform, and the refit then leaves the
    // collider alone.
    if (!rectTransform) rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider2D>();
    left_ = top_ = right_ = bottom_ = 0.0f;
    OnRectTransformDimensionsChange();
}

void BoxColliderScaler::OnRectTransformDimensionsChange() {
    MonoBehaviour::OnRectTransformDimensionsChange();
    if (!rectTransform || !boxCollider) return;
    engine::Rect rect = rectTransform->rect();
    // For x = 0 and width 100, paddings of 10 left and 20 right give x = 10, width 70 and a centre
    // at 45.
    rect.x += left_;
    rect.y += bottom_;
    rect.width -= left_ + right_;
    rect.height -= top_ + bottom_;
    boxCollider->SetSize(rect.size());
    boxCollider->SetOffset(rect.center());
}

}  // namespace orvo
