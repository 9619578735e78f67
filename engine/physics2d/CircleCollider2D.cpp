/*
 * Supplies a single circle in local space as the collider's shape; scale is not applied here.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <cmath>

#include "engine/util/Debug.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Debug::LogError("CircleCollider2D '" + name() + "': refused the radius " +
                        std::to_string(radius));
        return;
    }
    radius_ = radius;
    // The physics world holds shapes built from the old radius, so they must be rebuilt for the
    // new one to count.
    ShapeChanged();
}

void CircleCollider2D::CollectShapes(std::vector<ColliderShape2D>& out) const {
    ColliderShape2D shape;
    shape.kind = ColliderShape2D::Kind::Circle;
    shape.center = offset();
    shape.radius = radius_;
    out.push_back(std::move(shape));
}

}  // namespace engine
