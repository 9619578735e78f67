/*
 * Describes a ball collider in world space from a local centre and radius. Both the overlap shape
 * and the bounding box come from AsSphere, so they agree.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/util/Debug.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Debug::LogError("SphereCollider '" + name() + "': refused a non-finite centre");
        return;
    }
    center_ = center;
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Debug::LogError("SphereCollider '" + name() + "': refused the radius " +
                        std::to_string(radius));
        return;
    }
    radius_ = radius;
}

// Takes the largest absolute scale, so the shape stays a ball and mirrored objects keep a positive
// radius: 0.5 under scale (1, -3, 2) becomes 1.5.
bool SphereCollider::AsSphere(Vector3& center, float& radius) const {
    const Vector3 scale = transform().lossyScale();
    center = transform().TransformPoint(center_);
    radius = radius_ * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return true;
}

Bounds SphereCollider::bounds() const {
    Vector3 center;
    float radius = 0.0f;
    AsSphere(center, radius);
    // The second argument is the full size, hence twice the radius.
    return Bounds(center, Vector3(radius, radius, radius) * 2.0f);
}

}  // namespace engine
