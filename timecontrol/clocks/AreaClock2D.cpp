/*
 * Works out how strongly a 2D area acts at a world point, by the distance from the area's center
 * relative to the distance of the collider's edge in the same direction. That ratio goes through
 * the base class's falloff curve.
 */
#include "timecontrol/clocks/AreaClock2D.h"

#include <algorithm>
#include <typeinfo>

#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/util/Debug.h"

namespace timecontrol {

using engine::Vector2;
using engine::Vector3;

float AreaClock2D::PointTimeScale(Vector3 position) {
    engine::Collider2D& area = *collider_;
    const Vector2 center = GetCenter();
    const Vector2 origin(transform().TransformPoint({center.x, center.y, 0.0f}));
    const Vector2 offset = Vector2(position) - origin;
    const float distance = offset.magnitude();
    // At the center itself there is no direction, and the division below would be 0 by 0.
    if (distance == 0.0f) return FalloffScale(0.0f);
    const Vector2 direction = offset / distance;
    float edge = 0.0f;
    if (typeid(area) == typeid(engine::CircleCollider2D) && area.offset() == center) {
        // A circle around the center needs no query.
        const Vector3 scale = transform().lossyScale();
        // The larger axis decides: scale (2, 3) and radius 1 put the edge at 3.
        edge = std::max(scale.x, scale.y) * static_cast<engine::CircleCollider2D&>(area).radius();
    } else {
        // Cast back from outside the collider towards the center; the first hit on the area's
        // own collider is its edge.
        const engine::Bounds bounds = area.bounds();
        // The diagonal of the bounds, 5 for a 3 by 4 box, is at least as long as any line through
        // the collider.
        const float reach = (bounds.max() - bounds.min()).magnitude();
        bool found = false;
        // The query covers the object's whole layer, so hits on other colliders are passed over.
        for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(
                 origin + direction * reach, -direction, reach, 1 << gameObject().layer())) {
            if (hit.collider == &area) {
                edge = Vector2::Distance(origin, hit.point);
                found = true;
                break;
            }
        }
        if (!found) {
            engine::Debug::LogWarning("Area clock '" + name() +
                                      "': the edge of its collider was not found");
            return GetTimeScale();
        }
    }
    if (DrawsConstruction()) {
        engine::DebugLines::Draw(
            {origin.x, origin.y, 0.0f},
            {origin.x + direction.x * edge, origin.y + direction.y * edge, 0.0f},
            engine::Color::cyan);
    }
    // With the edge at 4, a point 1 away reads the curve at 0.25.
    return FalloffScale(distance / edge);
}

bool AreaClock2D::ContainsPoint(Vector3 point) const {
    engine::Bounds bounds = collider_->bounds();
    bounds.extents.z = 999.0f * 0.5f;
    return bounds.Contains(point);
}

}  // namespace timecontrol
