#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>

#include "engine/physics2d/detail/PhysicsWorld2D.h"
#include "engine/util/Debug.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    if (!IsFinite(size)) {
        Debug::LogError("BoxCollider2D '" + name() + "': refused a non-finite size");
        return;
    }
    size_ = {std::abs(size.x), std::abs(size.y)};
    ShapeChanged();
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
