/*
 * Keeps a rectangle's anchored position and its local position in step, in both directions.
 * Changes to the anchors, the pivot or the parent's rectangle hold the anchored position and
 * recompute the local one; a written local position or a new parent does the opposite. Size
 * changes are caught by CheckSize, which compares with knownSize_ before it messages the
 * behaviours and the children.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    anchorMin_ = anchor;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    anchorMax_ = anchor;
    ApplyLayout();
}

void RectTransform::SetPivot(const Vector2& pivot) {
    pivot_ = pivot;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    anchoredPosition_ = position;
    const Vector2 reference = AnchorReference();
    const Vector3 local = localPosition();
    // Through the base setter with the anchored position already right: writing it back from
    // the local position would only add rounding.
    Transform::SetLocalPosition({reference.x + position.x, reference.y + position.y, local.z});
    anchoredPosition_ = position;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

// The pivot moves by its share of the change so that the upper right corner stays: with pivot 0.5,
// position 0 and size 100, going from -50 to -30 gives size 80 and position 10, so the far edge is
// still at 50.
void RectTransform::SetOffsetMin(const Vector2& offset) {
    const Vector2 change = offset - offsetMin();
    SetSizeDelta(sizeDelta_ - change);
    SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(change, Vector2::one - pivot_));
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
    const Vector2 change = offset - offsetMax();
    SetSizeDelta(sizeDelta_ + change);
    SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(change, pivot_));
}

void RectTransform::SetSizeDelta(const Vector2& size) {
    sizeDelta_ = size;
    CheckSize();
}

Rect RectTransform::rect() const {
    const Vector2 size = Size();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
    if (const auto* rectParent = dynamic_cast<const RectTransform*>(parent()))
        return rectParent->rect();
    return {};
}

Vector2 RectTransform::ParentSize() const {
    return ParentRect().size();
}

// A parent 200 wide with anchors 0 and 1 and a size delta of -20 gives 180; with equal anchors the
// parent's size drops out.
Vector2 RectTransform::Size() const {
    return Vector2::Scale(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
}

// The anchor span is sampled at the pivot: anchors 0.25 and 0.75 with pivot 0, in a parent
// spanning -100 to 100, give -50.
Vector2 RectTransform::AnchorReference() const {
    const Rect parentRect = ParentRect();
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parentRect.min() + Vector2::Scale(parentRect.size(), anchor);
}

void RectTransform::LocalPositionWritten() {
    const Vector3 local = localPosition();
    const Vector2 reference = AnchorReference();
    anchoredPosition_ = {local.x - reference.x, local.y - reference.y};
}

void RectTransform::ParentChanged() {
    LocalPositionWritten();
    CheckSize();
}

void RectTransform::ParentRectChanged() {
    ApplyLayout();
}

void RectTransform::ApplyLayout() {
    SetAnchoredPosition(anchoredPosition_);
    // Even at the same size the rectangle may have moved around the pivot: children anchored
    // in it move with it.
    if (!CheckSize()) NotifyChildrenRectChanged();
}

bool RectTransform::CheckSize() {
    const Vector2 size = Size();
    if (size == knownSize_) return false;
    // Stored before the messages go out, so a handler that triggers another check at the same size
    // does not send them again.
    knownSize_ = size;
    for (int i = 0; i < gameObject().componentCount(); ++i) {
        auto* behaviour = dynamic_cast<MonoBehaviour*>(gameObject().GetComponentAtIndex(i));
        if (behaviour != nullptr)
            Guarded([&] { behaviour->OnRectTransformDimensionsChange(); }, "an engine message");
    }
    NotifyChildrenRectChanged();
    return true;
}

}  // namespace engine
