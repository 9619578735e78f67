/*
 * Finds the scale of a 3D area at a world point from two distances along one line: center to
 * point, and center to collider edge. Their ratio is the position on the falloff curve, 0 at the
 * center and 1 at the edge.
 */
#include "timecontrol/clocks/AreaClock3D.h"

#include <algorithm>
#include <typeinfo>

#include "engine/math/Ray.h"
#include "engine/physics/SphereCollider.h"
#include "engine/util/Debug.h"

namespace timecontrol {

using engine::Vector3;

float AreaClock3D::PointTimeScale(Vector3 position) {
    engine::Collider& area = *collider_;
    const Vector3 origin = transform().TransformPoint(GetCenter());
    const Vector3 offset = position - origin;
    const float distance = offset.magnitude();
    // Returns early because a zero offset has no direction to cast along.
    if (distance == 0.0f) return FalloffScale(0.0f);
    const Vector3 direction = offset / distance;
    const bool drawn = DrawsConstruction();
    if (drawn) engine::DebugLines::Draw(origin, position, engine::Color::magenta);
    float edge = 0.0f;
    // The exact type is compared, and the centers in local space; a sphere set off from the area's
    // center takes the ray cast.
    if (typeid(area) == typeid(engine::SphereCollider) &&
        static_cast<engine::SphereCollider&>(area).center() == GetCenter()) {
        // A sphere around the center needs no query.
        const Vector3 scale = transform().lossyScale();
        edge = std::max({scale.x, scale.y, scale.z}) *
               static_cast<engine::SphereCollider&>(area).radius();
    } else {
        // Cast back from outside the collider towards the center.
        const engine::Bounds bounds = area.bounds();
        const float reach = (bounds.max() - bounds.min()).magnitude();
        engine::RaycastHit hit;
        // The ray is put to this collider alone, so unlike in 2D no hits need sorting out.
        if (!area.Raycast(engine::Ray(origin + direction * reach, -direction), hit, reach)) {
            engine::Debug::LogWarning("Area clock '" + name() +
                                      "': the edge of its collider was not found");
            return GetTimeScale();
        }
        edge = Vector3::Distance(origin, hit.point);
    }
    if (drawn) engine::DebugLines::Draw(origin, origin + direction * edge, engine::Color::cyan);
    return FalloffScale(distance / edge);
}

bool AreaClock3D::ContainsPoint(Vector3 point) const {
    return collider_->bounds().Contains(point);
}

}  // namespace timecontrol
