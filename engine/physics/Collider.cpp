#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld3D.h"

namespace engine {

Collider::~Collider() {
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
        return (centerA - centerB).sqrMagnitude() <= reach * reach;
    }
    if (sphereA || sphereB) {
        // The point of the box nearest the ball's centre decides.
        const Bounds box = sphereA ? other.bounds() : bounds();
        const Vector3 center = sphereA ? centerA : centerB;
        const float radius = sphereA ? radiusA : radiusB;
        const Vector3 low = box.min();
        const Vector3 high = box.max();
        const Vector3 nearest{std::clamp(center.x, low.x, high.x),
                              std::clamp(center.y, low.y, high.y),
                              std::clamp(center.z, low.z, high.z)};
        return (nearest - center).sqrMagnitude() <= radius * radius;
    }
    return bounds().Intersects(other.bounds());
}

}  // namespace engine
