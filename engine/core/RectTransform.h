#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The transform of a UI object: a rectangle placed by anchors in the parent's rectangle. The
// anchored position and size delta are kept when the parent's rectangle changes size, so a
// child stays in place relative to its anchors. A parent without a rectangle counts as an
// empty rectangle at its origin.
class RectTransform : public Transform {
  public:
    Vector2 anchorMin() const noexcept { return anchorMin_; }
    void SetAnchorMin(const Vector2& anchor);
    Vector2 anchorMax() const noexcept { return anchorMax_; }
    void SetAnchorMax(const Vector2& anchor);
    // The pivot, as a fraction of the rectangle (0.5, 0.5 is the centre).
    Vector2 pivot() const noexcept { return pivot_; }
    void SetPivot(const Vector2& pivot);
    // The pivot's position relative to the anchor reference point.
    Vector2 anchoredPosition() const noexcept { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& position);
    // The size beyond the distance between the anchors.
    Vector2 sizeDelta() const noexcept { return sizeDelta_; }
    void SetSizeDelta(const Vector2& size);
    // The lower left corner relative to the lower left anchor.
    Vector2 offsetMin() const;
    // Move the lower left corner, keeping the upper right one.
    void SetOffsetMin(const Vector2& offset);
    // The upper right corner relative to the upper right anchor.
    Vector2 offsetMax() const;
    // Move the upper right corner, keeping the lower left one.
    void SetOffsetMax(const Vector2& offset);
    // Return the rectangle in local space, around the pivot.
    Rect rect() const;

  protected:
    void LocalPositionWritten() override;
    void ParentChanged() override;
    void ParentRectChanged() override;

  private:
    Vector2 ParentSize() const;
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    Vector2 Size() const;
    // Place the pivot at the anchored position again after the anchors, pivot or parent
    // changed, and pass the change on.
    void ApplyLayout();
    // Send the size-changed message and relayout the children when the size changed; return
    // whether it did.
    bool CheckSize();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 knownSize_{100.0f, 100.0f};  // the size the last message was sent for
};

}  // namespace engine
