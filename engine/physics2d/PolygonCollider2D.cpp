/*
 * Turns a stored outline into convex polygons for the simulation. SetPoints replaces the outline
 * and calls ShapeChanged; CollectShapes shifts a copy by the offset, makes it run
 * counter-clockwise and emits it whole when it is small and convex, or as triangles from ClipEars.
 * The winding has to be settled first, because IsConvex and ClipEars both take a positive Cross as
 * an outward corner.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include <algorithm>

#include "engine/physics2d/detail/PhysicsWorld2D.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

constexpr std::size_t kMaxConvexPoints = 8;  // Box2D's limit for one polygon

// Twice the signed area of triangle o, a, b: above 0 for a left turn, 0 for points on a line. For
// (0,0), (2,0), (0,1) it is 2 * 1 - 0 * 0 = 2.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool IsConvex(const std::vector<Vector2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0.0f) return false;
    }
    return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

void AddPolygon(std::vector<ColliderShape2D>& out, std::vector<Vector2> points) {
    ColliderShape2D shape;
    shape.kind = ColliderShape2D::Kind::Polygon;
    shape.points = std::move(points);
    out.push_back(std::move(shape));
}

// Split a counter-clockwise simple outline into triangles by clipping ears. An outline that
// crosses itself runs out of ears; what was clipped so far stays.
void ClipEars(std::vector<Vector2> p, std::vector<ColliderShape2D>& out) {
    while (p.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vector2 a = p[(i + p.size() - 1) % p.size()];
            const Vector2 b = p[i];
            const Vector2 c = p[(i + 1) % p.size()];
            // Inward and flat corners are no ears; a flat one would give a triangle without area.
            if (Cross(a, b, c) <= 0.0f) continue;
            bool empty = true;
            for (std::size_t j = 0; j < p.size() && empty; ++j) {
                const Vector2 q = p[j];
                // Compared by position, so a second point lying on a corner does not block the
                // ear.
                if (q == a || q == b || q == c) continue;
                empty = !InTriangle(q, a, b, c);
            }
            if (!empty) continue;
            AddPolygon(out, {a, b, c});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) return;
    }
    if (p.size() == 3 && Cross(p[0], p[1], p[2]) > 0.0f) AddPolygon(out, std::move(p));
}

}  // namespace

void PolygonCollider2D::SetPoints(std::span<const Vector2> points) {
    if (!AcceptPoints(points, 3, kMaxPoints, "PolygonCollider2D '" + name() + "'")) return;
    points_.assign(points.begin(), points.end());
    ShapeChanged();
}

void PolygonCollider2D::CollectShapes(std::vector<ColliderShape2D>& out) const {
    std::vector<Vector2> p;
    p.reserve(points_.size());
    for (const Vector2& point : points_)
        p.push_back(point + offset());
    float area = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i)
        area += Cross(Vector2(), p[i], p[(i + 1) % p.size()]);
    // The sum is twice the signed area, negative for a clockwise outline; the default square gives
    // 4 * 0.5 = 2.
    if (area < 0.0f) std::reverse(p.begin(), p.end());
    if (p.size() <= kMaxConvexPoints && IsConvex(p)) {
        AddPolygon(out, std::move(p));
    } else {
        ClipEars(std::move(p), out);
    }
}

}  // namespace engine
