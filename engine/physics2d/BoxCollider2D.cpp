#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/detail/PhysicsWorld2D.h"
#include "engine/render/Renderer.h"
#include "engine/util/Debug.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    if (!IsFinite(size)) {
        Debug::LogError("BoxCollider2D '" + name() + "': refused a non-finite size");
        return;
    }
    size_ = {std::abs(size.x), std::abs(size.y)};
    sizeSet_ = true;
    ShapeChanged();
}

void BoxCollider2D::Awake() {
    if (sizeSet_) return;
    const Renderer* renderer = GetComponent<Renderer>();
    if (renderer == nullptr) return;
    // The renderer's box is in world space; the collider's is in its object's.
    const Bounds world = renderer->bounds();
    const Transform& node = transform();
    const Vector3 lo = node.InverseTransformPoint(world.min());
    const Vector3 hi = node.InverseTransformPoint(world.max());
    const Vector2 size{std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    const Vector2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    // A renderer on a zero-scaled object has no finite box in the object's space.
    if (!IsFinite(size) || !IsFinite(centre)) return;
    // A renderer with nothing to show (no sprite yet) leaves the default box.
    if (size.x <= 0.0f && size.y <= 0.0f) return;
    size_ = size;
    SetOffset(centre);
}

void BoxCollider2D::CollectShapes(std::vector<ColliderShape2D>& out) const {
    const Vector2 half = size_ * 0.5f;
    const Vector2 c = offset();
    ColliderShape2D shape;
    shape.kind = ColliderShape2D::Kind::Polygon;
    shape.points = {{c.x - half.x, c.y - half.y},
                    {c.x + half.x, c.y - half.y},
                    {c.x + half.x, c.y + half.y},
                    {c.x - half.x, c.y + half.y}};
    out.push_back(std::move(shape));
}

}  // namespace engine
