#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Told when a watched transform's world placement goes stale (it or an ancestor was written,
// or it moved in the hierarchy), and when its object changes layer. A subsystem that mirrors
// placements (physics) watches only the transforms it mirrors and reads them back before it
// relies on them; reading makes the transform fresh again, so the next write is told as well.
class TransformWatcher {
  public:
    virtual void TransformChanged(Transform& transform, std::uint32_t cookie) = 0;
    virtual void LayerChanged(Transform& transform, std::uint32_t cookie) = 0;

  protected:
    ~TransformWatcher() = default;
};

// The space a relative move or turn is given in.
enum class Space { World, Self };

// Position, rotation and scale of a game object, and its place in the hierarchy. Every game
// object has exactly one. World values are computed on demand and cached until this transform
// or one of its ancestors changes.
class Transform : public Component {
  public:
    Transform();
    ~Transform() override;

    // Hierarchy.
    // Return the parent, or null for a root object.
    Transform* parent() const noexcept { return parent_; }
    // Attach to parent (null: make a root), keeping the world placement or the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // Return the topmost ancestor (this for a root).
    Transform& root();
    int childCount() const noexcept { return static_cast<int>(children_.size()); }
    // Return the child at index; out of range raises IndexOutOfRangeException.
    Transform* GetChild(int index) const;
    // Return the position among the siblings (scene roots for a root object).
    int GetSiblingIndex() const;
    // Move among the siblings; the index is clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Find a descendant by a path of child names separated by '/' ("Panel/Button").
    Transform* Find(std::string_view path) const;
    // Return whether this is ancestor or a descendant of it.
    bool IsChildOf(const Transform& ancestor) const;

    // Local placement, relative to the parent.
    Vector3 localPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    Quaternion localRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 localScale() const noexcept { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees);

    // World placement.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees);
    // Return the world scale (exact without skew from rotated, unevenly scaled parents).
    Vector3 lossyScale() const;
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    Vector3 forward() const { return rotation() * Vector3::forward; }
    const Matrix4x4& localToWorldMatrix() const {
        if (dirty_) UpdateWorld();
        return localToWorld_;
    }
    // Return a number that changes whenever the world placement is recomputed: equal numbers
    // (from any two transforms) mean the same placement, so a cache of world values can be
    // checked with one read.
    std::uint64_t worldVersion() const {
        if (dirty_) UpdateWorld();
        return worldVersion_;
    }
    // Start loading the world matrix into the cache (a walk over many objects asks for the
    // ones a few steps ahead, so it does not wait on each in turn).
    void PrefetchWorld() const noexcept {
        __builtin_prefetch(&localToWorld_);
        __builtin_prefetch(&dirty_);
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // Conversions between local and world space.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // Relative moves and turns.
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    // Turn so that forward points at the target and up is as near worldUp as it can be.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up);

    // Change signal.
    // Tell watcher (with cookie) whenever the world placement goes stale; null stops it.
    void SetWatcher(TransformWatcher* watcher, std::uint32_t cookie = 0) noexcept {
        watcher_ = watcher;
        watchCookie_ = cookie;
    }
    TransformWatcher* watcher() const noexcept { return watcher_; }
    std::uint32_t watchCookie() const noexcept { return watchCookie_; }

  protected:
    // Called after the local position was written (RectTransform keeps its anchors by it).
    virtual void LocalPositionWritten() {}
    // Called after the parent changed.
    virtual void ParentChanged() {}
    // Called after the size of the parent's rectangle changed.
    virtual void ParentRectChanged() {}
    // Notify the RectTransform children that this transform's rectangle changed size.
    void NotifyChildrenRectChanged();

  private:
    friend class World;
    friend class GameObject;

    void MarkDirty();
    void UpdateWorld() const;
    Vector3 InverseLocal(const Vector3& point) const;
    void RemoveChild(Transform* child);
    // Take over the hierarchy place and local values of another transform (used when a
    // RectTransform replaces a plain one).
    void TakePlaceOf(Transform& other);

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity;
    mutable Quaternion worldRotation_{};
    TransformWatcher* watcher_ = nullptr;
    std::uint32_t watchCookie_ = 0;
    mutable std::uint64_t worldVersion_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace engine
