#pragma once

// Internal to engine/physics: the registry and step of the 3D stand-in physics.

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld3D {
  public:
    PhysicsWorld3D();
    ~PhysicsWorld3D();
    PhysicsWorld3D(const PhysicsWorld3D&) = delete;
    PhysicsWorld3D& operator=(const PhysicsWorld3D&) = delete;

    // Return the world of the running driver, or null.
    static PhysicsWorld3D* Current() noexcept { return current_; }

    // The 2D world's default (see Physics2D), so both kinds of body fall alike.
    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    Vector3 gravity = kDefaultGravity;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    // Take the collider out, sending the exits it ends.
    void RemoveCollider(Collider& collider, bool sendExits = true);
    // Integrate the bodies, then send the trigger messages.
    void Step(float dt);

  private:
    // Two things that meet: a body with its colliders, or an object's colliders without a
    // body. `a` < `b` by instance id; the representatives are the colliders named in messages.
    struct Pair {
        std::int64_t a;
        std::int64_t b;
        Collider* repA;
        Collider* repB;
        friend bool operator<(const Pair& x, const Pair& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        }
    };
    enum class Kind { Enter, Stay, Exit };

    void FindPairs(std::vector<Pair>& out, const Collider* excluded) const;
    void Deliver(Kind kind, Handle<Collider> a, Handle<Collider> b);

    static PhysicsWorld3D* current_;

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Pair> touching_;
};

}  // namespace engine
