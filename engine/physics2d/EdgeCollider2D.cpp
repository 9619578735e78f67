/*
 * Keeps a line of points and hands it out as one edge shape per segment. A setter stores a value
 * and calls ShapeChanged only once it is accepted, so a refusal leaves the shape alone.
 */
#include "engine/physics2d/EdgeCollider2D.h"

#include <cmath>

#include "engine/physics2d/detail/PhysicsWorld2D.h"
#include "engine/util/Debug.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::span<const Vector2> points) {
    if (!AcceptPoints(points, 2, kMaxPoints, "EdgeCollider2D '" + name() + "'")) return;
    points_.assign(points.begin(), points.end());
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Debug::LogError("EdgeCollider2D '" + name() + "': refused the edge radius " +
                        std::to_string(radius));
        return;
    }
    edgeRadius_ = radius;
    ShapeChanged();
}

void EdgeCollider2D::CollectShapes(std::vector<ColliderShape2D>& out) const {
    // Writing i + 1 < size() avoids the unsigned wrap of size() - 1 on an empty list; three points
    // give two edges.
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        ColliderShape2D shape;
        shape.kind = ColliderShape2D::Kind::Edge;
        shape.radius = edgeRadius_;
        shape.points = {points_[i] + offset(), points_[i + 1] + offset()};
        out.push_back(std::move(shape));
    }
}

}  // namespace engine
