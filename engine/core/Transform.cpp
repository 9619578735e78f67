/*
 * Stores local placement and derives world placement from it on demand. Writers change local
 * values and call MarkDirty; readers go through UpdateWorld, which brings the ancestors up to date
 * first. World-space setters convert their argument through the parent, so the local values remain
 * the one source. Hierarchy changes are passed on to the current World, which keeps root lists,
 * scene handles and active state in step with the links made here.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Divide by a scale that may be zero: a flattened axis maps everything to 0 instead of
// producing infinities that would spread through every later computation.
Vector3 DivideScale(const Vector3& value, const Vector3& scale) {
    // For example, (6, 4, 5) divided by (2, 0, 5) gives (3, 0, 1).
    return {scale.x != 0.0f ? value.x / scale.x : 0.0f, scale.y != 0.0f ? value.y / scale.y : 0.0f,
            scale.z != 0.0f ? value.z / scale.z : 0.0f};
}

// The result points into the scene's own data, so a change made through it reorders the real root
// list. It is null when the world has no scene with the object's handle.
RootList* SiblingRoots(const GameObject& object) {
    SceneData* scene = World::Current().FindScene(object.scene().handle());
    return scene != nullptr ? &scene->roots : nullptr;
}

}  // namespace

Transform::Transform() = default;
Transform::~Transform() = default;

// ---- hierarchy ----

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Setting the same parent again keeps the sibling order and raises no change hooks.
    if (parent == parent_) return;
    // A loop in the parent links would keep root, IsChildOf and UpdateWorld from ending, so it is
    // refused before anything is changed.
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this)))
        throw InvalidOperationException("Transform '" + name() + "' cannot become a child of '" +
                                        parent->name() + "', which is itself or below it");
    Vector3 worldPosition;
    Quaternion worldRotation;
    Vector3 worldScale;
    // World values come from the parent chain, so they are taken while the old parent is still
    // linked.
    if (worldPositionStays) {
        worldPosition = position();
        worldRotation = rotation();
        worldScale = lossyScale();
    }
    Transform* oldParent = parent_;
    if (oldParent != nullptr) oldParent->RemoveChild(this);
    parent_ = parent;
    if (parent != nullptr) parent->children_.push_back(this);
    if (worldPositionStays) {
        if (parent != nullptr) {
            // With an unrotated parent at (10, 0, 0) of scale 2, a world position of (14, 0, 0)
            // becomes (2, 0, 0) locally, and a world scale of 1 becomes 0.5.
            localPosition_ = parent->InverseTransformPoint(worldPosition);
            localRotation_ = Quaternion::Inverse(parent->rotation()) * worldRotation;
            localScale_ = DivideScale(worldScale, parent->lossyScale());
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values are kept, because under another parent they mean another
    // world placement. It comes before the world is told, since that can send messages which read
    // the placement.
    MarkDirty();
    // parent_ is already overwritten, so the old parent is passed along; the world needs it to
    // know whether the object was a root.
    World::Current().ParentChanged(gameObject(), oldParent);
    ParentChanged();
}

Transform& Transform::root() {
    Transform* node = this;
    while (node->parent_ != nullptr)
        node = node->parent_;
    return *node;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw IndexOutOfRangeException("Transform '" + name() + "' has no child at index " +
                                       std::to_string(index) + " (it has " +
                                       std::to_string(childCount()) + ")");
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        const auto& siblings = parent_->children_;
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) -
                                siblings.begin());
    }
    const RootList* roots = SiblingRoots(gameObject());
    // A negative index and a missing scene both count as 0.
    return roots != nullptr ? std::max(roots->IndexOf(gameObject()), 0) : 0;
}

namespace {

// The item is taken out first, so index means its place in the finished list: moving A to 1 in A,
// B, C leaves B, C and then gives B, A, C. An item that is not listed changes nothing.
template <class T>
void MoveWithin(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
}

}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_ != nullptr) {
        MoveWithin(parent_->children_, this, index);
    } else if (RootList* roots = SiblingRoots(gameObject())) {
        roots->MoveTo(gameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    // Both values lie past the end and rely on clamping: with 3 children, 3 becomes 2, the last
    // slot once this one has been taken out.
    SetSiblingIndex(parent_ != nullptr ? parent_->childCount() : 1 << 30);
}

// Empty parts are skipped, so "/Panel//Button" equals "Panel/Button", and an empty path returns
// this transform. The first child with a matching name is followed without turning back: if a
// second "Panel" holds the "Button", the result is null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* child : node->children_) {
            if (child->name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so a transform counts as a child of itself.
    for (const Transform* node = this; node != nullptr; node = node->parent_) {
        if (node == &ancestor) return true;
    }
    return false;
}

// Only the list is edited; the caller sets or drops the child's own parent_.
void Transform::RemoveChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Transform::TakePlaceOf(Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    parent_ = other.parent_;
    children_ = std::move(other.children_);
    // Swapped in at the same slot, so the sibling order holds.
    if (parent_ != nullptr)
        std::replace(parent_->children_.begin(), parent_->children_.end(), &other, this);
    for (Transform* child : children_)
        child->parent_ = this;
    other.parent_ = nullptr;
    other.children_.clear();
    // Whoever watched the old transform goes on hearing of this one.
    watcher_ = other.watcher_;
    watchCookie_ = other.watchCookie_;
    other.watcher_ = nullptr;
    // A new transform starts out dirty and MarkDirty returns at once on a dirty one. Clearing the
    // flag lets the call reach the watcher and the adopted children.
    dirty_ = false;
    MarkDirty();
}

void Transform::NotifyChildrenRectChanged() {
    // Walks a copy, so a hook that adds or removes children does not upset the iteration.
    for (Transform* child : std::vector<Transform*>(children_))
        child->ParentRectChanged();
}

// ---- local placement ----

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    MarkDirty();
    // Runs after MarkDirty, so a placement read inside the hook is computed from the new position.
    LocalPositionWritten();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    localRotation_ = rotation;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quaternion::Euler(degrees));
}

// ---- world placement ----

void Transform::MarkDirty() {
    // A dirty transform's descendants are all dirty already (world values are cleaned from
    // the root down), so the walk stops there.
    if (dirty_) return;
    dirty_ = true;
    // Three writes with no read between them reach the watcher once, since the later two stop at
    // the check above.
    if (watcher_ != nullptr) watcher_->TransformChanged(*this, watchCookie_);
    for (Transform* child : children_)
        child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_ != nullptr) {
        parent_->UpdateWorld();
        // The parent's matrix stands on the left, so the local placement applies first: under a
        // parent at (10, 0, 0) of scale 2, a local (1, 0, 0) lands at (12, 0, 0).
        localToWorld_ = parent_->localToWorld_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    // One count for all transforms: a transform made in a freed one's place cannot repeat
    // the number a cache holds.
    static std::uint64_t lastVersion = 0;
    // Counting starts at 1, which leaves 0 to transforms that have not been computed yet.
    worldVersion_ = ++lastVersion;
    dirty_ = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    // The matrix is stored by columns: the axes start at 0, 4 and 8, the translation at 12.
    return {localToWorld_.m[12], localToWorld_.m[13], localToWorld_.m[14]};
}

void Transform::SetPosition(const Vector3& position) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
    MarkDirty();
    LocalPositionWritten();
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World rotation is parent times local, so the parent's part is undone on the left: a parent
    // turned 90 degrees about y and a wanted 120 leave a local 30.
    localRotation_ =
        parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation;
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quaternion::Euler(degrees));
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    // Undo the world rotation on the scaled axes; what is left on the diagonal is the scale.
    const Quaternion inverse = Quaternion::Inverse(worldRotation_);
    const auto& m = localToWorld_.m;
    const Vector3 x = inverse * Vector3(m[0], m[1], m[2]);
    const Vector3 y = inverse * Vector3(m[4], m[5], m[6]);
    const Vector3 z = inverse * Vector3(m[8], m[9], m[10]);
    return {x.x, y.y, z.z};
}

// ---- conversions ----

Vector3 Transform::InverseLocal(const Vector3& point) const {
    // Undoes translation, rotation and scale in the reverse of the order TRS applies them. At
    // position (1, 0, 0) with scale 2, the point (5, 0, 0) gives (2, 0, 0).
    return DivideScale(Quaternion::Inverse(localRotation_) * (point - localPosition_), localScale_);
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return localToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    // Goes down from the root one level at a time instead of inverting the world matrix, so a zero
    // scale at one level is handled by DivideScale. It reads local values only and leaves the
    // dirty flags alone.
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(point) : point;
    return InverseLocal(inParent);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return localToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformVector(vector) : vector;
    return DivideScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

// ---- relative moves ----

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // The offset is turned by this rotation but not scaled, so its length is in world units in
    // both spaces.
    const Vector3 offset =
        relativeTo == Space::Self ? TransformDirection(translation) : translation;
    SetPosition(position() + offset);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // A target at this very position gives no direction, so the rotation stays as it is.
    if (direction.sqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

}  // namespace engine
