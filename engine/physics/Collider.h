#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"

namespace engine {

class Collider;
class Rigidbody;

// Where a ray met a collider.
struct RaycastHit {
    Collider* collider = nullptr;  // valid during the calling function only
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

// Base of the 3D colliders. They do not collide; trigger colliders report the bodies and
// colliders they overlap, each fixed step, through OnTriggerEnter, OnTriggerStay and
// OnTriggerExit. A meeting needs a trigger on one side and a Rigidbody on at least one.
class Collider : public Behaviour {
  public:
    ~Collider() override;

    bool isTrigger() const noexcept { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    // Return the Rigidbody of the nearest ancestor (own object included), or null.
    Rigidbody* attachedRigidbody() const;
    // Return the world box around the collider.
    virtual Bounds bounds() const = 0;
    // Return whether the two colliders' volumes overlap (boxes by their world bounds).
    bool Overlaps(const Collider& other) const;
    // Cast the ray against this collider alone (boxes by their world bounds): true with the
    // nearest hit within maxDistance. A ray starting inside does not hit.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider() = default;
    // A sphere reports its world centre and radius; other shapes return false.
    virtual bool AsSphere(Vector3& center, float& radius) const {
        static_cast<void>(center);
        static_cast<void>(radius);
        return false;
    }

  private:
    friend class PhysicsWorld3D;

    bool isTrigger_ = false;
    bool registered_ = false;
};

}  // namespace engine
