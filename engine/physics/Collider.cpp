/*
 * Registers colliders with the physics world while they are enabled and answers overlap and ray
 * queries about them. Both queries ask AsSphere first and use exact sphere arithmetic when it
 * succeeds; other shapes are handled through their world bounds, so a turned box is tested as the
 * larger upright box around it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld3D.h"

namespace engine {

Collider::~Collider() {
    // Current() may return null, so a collider can be destroyed when there is no world.
    if (PhysicsWorld3D* world = PhysicsWorld3D::Current()) world->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    if (PhysicsWorld3D* world = PhysicsWorld3D::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld3D* world = PhysicsWorld3D::Current()) world->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* node = &transform(); node != nullptr; node = node->parent()) {
        // An inactive object is passed over, but the search goes on to its parents.
        if (!node->gameObject().activeInHierarchy()) continue;
        if (Rigidbody* body = node->gameObject().GetComponent<Rigidbody>()) return body;
    }
    return nullptr;
}

bool Collider::Overlaps(const Collider& other) const {
    Vector3 centerA;
    Vector3 centerB;
    float radiusA = 0.0f;
    float radiusB = 0.0f;
    const bool sphereA = AsSphere(centerA, radiusA);
    const bool sphereB = other.AsSphere(centerB, radiusB);
    if (sphereA && sphereB) {
        const float reach = radiusA + radiusB;
        // Comparing squares avoids a root; spheres that just touch count as overlapping.
        return (centerA - centerB).sqrMagnitude() <= reach * reach;
    }
    if (sphereA || sphereB) {
        // The point of the box nearest the ball's centre decides.
        const Bounds box = sphereA ? other.bounds() : bounds();
        const Vector3 center = sphereA ? centerA : centerB;
        const float radius = sphereA ? radiusA : radiusB;
        const Vector3 low = box.min();
        const Vector3 high = box.max();
        // Clamping leaves a centre inside the box unchanged, so the distance is zero and the
        // shapes overlap. For a box from 0 to 1 and a centre at (2, 0.5, 0.5), the nearest point
        // is (1, 0.5, 0.5), which a radius of 1 just reaches.
        const Vector3 nearest{std::clamp(center.x, low.x, high.x),
                              std::clamp(center.y, low.y, high.y),
                              std::clamp(center.z, low.z, high.z)};
        return (nearest - center).sqrMagnitude() <= radius * radius;
    }
    return bounds().Intersects(other.bounds());
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Written as a negated comparison so that a NaN maxDistance is rejected too.
    if (ray.direction.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    Vector3 center;
    float radius = 0.0f;
    float distance = 0.0f;
    Vector3 normal;
    if (AsSphere(center, radius)) {
        const Vector3 offset = ray.origin - center;
        const float c = offset.sqrMagnitude() - radius * radius;
        // Zero or less means the ray starts inside the sphere or on its surface.
        if (c <= 0.0f) return false;
        const float b = Vector3::Dot(offset, ray.direction);
        // The quadratic omits the direction's squared length, so it needs a unit direction. From
        // (-5, 0, 0) along +x to a unit sphere at the origin, b is -5, c is 24 and the
        // discriminant 1, giving distance 4. A positive b means the ray points away.
        const float discriminant = b * b - c;
        if (b > 0.0f || discriminant < 0.0f) return false;
        distance = -b - std::sqrt(discriminant);
        normal = (ray.GetPoint(distance) - center).normalized();
    } else {
        // Slabs: the ray enters the box at the latest of its three entries.
        const Bounds box = bounds();
        if (box.Contains(ray.origin)) return false;
        float enter = 0.0f;
        float leave = Mathf::Infinity;
        int axisHit = -1;
        for (int axis = 0; axis < 3; ++axis) {
            const float origin = ray.origin[axis];
            const float step = ray.direction[axis];
            const float low = box.min()[axis];
            const float high = box.max()[axis];
            // A ray parallel to this pair of faces never crosses them, so it must already lie
            // between them; this also avoids dividing by zero.
            if (step == 0.0f) {
                if (origin < low || origin > high) return false;
                continue;
            }
            float near = (low - origin) / step;
            float far = (high - origin) / step;
            if (near > far) std::swap(near, far);
            // With a box from 0 to 1, a ray from (-1, -2, 0.5) along (0.6, 0.8, 0) enters x at
            // 1.67 and y at 2.5, so y is the face hit; it leaves at 3.33.
            if (near > enter) {
                enter = near;
                axisHit = axis;
            }
            leave = std::min(leave, far);
            // A box wholly behind the origin ends here as well, since leave is negative while
            // enter starts at zero.
            if (enter > leave) return false;
        }
        if (axisHit < 0) return false;
        distance = enter;
        // The normal faces against the ray along the axis entered last.
        normal[axisHit] = ray.direction[axisHit] > 0.0f ? -1.0f : 1.0f;
    }
    if (distance > maxDistance) return false;
    // The hit is written only on success, so a miss leaves the caller's values untouched.
    hit.collider = const_cast<Collider*>(this);
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    return true;
}

}  // namespace engine
