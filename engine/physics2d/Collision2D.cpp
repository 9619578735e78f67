/*
 * Passes questions about a collision or a ray hit on to the collider involved. Collision2D follows
 * its pointers unchecked, so PhysicsWorld2D, its friend, must set both first. RaycastHit2D checks
 * for null, because a cast that hits nothing has no collider.
 */
#include "engine/physics2d/Collision2D.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/util/Exceptions.h"

namespace engine {

Rigidbody2D* Collision2D::rigidbody() const {
    return collider_->attachedRigidbody();
}

Rigidbody2D* Collision2D::otherRigidbody() const {
    return otherCollider_->attachedRigidbody();
}

GameObject& Collision2D::gameObject() const {
    return collider_->gameObject();
}

Transform& Collision2D::transform() const {
    return collider_->transform();
}

const ContactPoint2D& Collision2D::GetContact(int index) const {
    // The negative test must precede the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= contactCount())
        throw IndexOutOfRangeException("Collision2D has no contact at index " +
                                       std::to_string(index) + " (it has " +
                                       std::to_string(contactCount()) + ")");
    return contacts_[static_cast<std::size_t>(index)];
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    return collider != nullptr ? &collider->transform() : nullptr;
}

}  // namespace engine
