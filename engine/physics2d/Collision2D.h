#pragma once

#include <vector>

#include "engine/physics2d/PhysicsTypes2D.h"

namespace engine {

class GameObject;

// What a collision message tells the receiver: the other collider and body, the points of
// contact and the relative velocity. Valid during the message only.
class Collision2D {
  public:
    // Return the other collider.
    Collider2D* collider() const noexcept { return collider_; }
    // Return the receiver's own collider.
    Collider2D* otherCollider() const noexcept { return otherCollider_; }
    // Return the other collider's body (null for a collider without one).
    Rigidbody2D* rigidbody() const;
    // Return the receiver's body.
    Rigidbody2D* otherRigidbody() const;
    // Return the other collider's game object.
    GameObject& gameObject() const;
    Transform& transform() const;
    // Points of contact; their normals point towards the receiver. Empty on exit.
    const std::vector<ContactPoint2D>& contacts() const noexcept { return contacts_; }
    int contactCount() const noexcept { return static_cast<int>(contacts_.size()); }
    // Return the contact at index; out of range raises IndexOutOfRangeException.
    const ContactPoint2D& GetContact(int index) const;
    // Velocity of the other body relative to the receiver's.
    Vector2 relativeVelocity() const noexcept { return relativeVelocity_; }

  private:
    friend class PhysicsWorld2D;

    Collider2D* collider_ = nullptr;
    Collider2D* otherCollider_ = nullptr;
    std::vector<ContactPoint2D> contacts_;
    Vector2 relativeVelocity_;
};

}  // namespace engine
