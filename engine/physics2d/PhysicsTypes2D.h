#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// How a body moves: by forces and contacts, only by its velocity, or not at all.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// How AddForce reads its argument: a force over the step, or an instant change of momentum.
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Motions a body may not make.
enum RigidbodyConstraints2D : std::uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezeRotation = 1u << 2,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Surface properties of a collider.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

// The nearest (or one) hit of a cast. Pointers are valid during the calling function only.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    // Share of the cast's length at which the hit lies (0 at the start, 1 at the end).
    float fraction = 0.0f;

    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
    // A hit is true when it found a collider.
    explicit operator bool() const noexcept { return collider != nullptr; }
};

// One point where two colliders touch, seen from `otherCollider`'s side: the normal points away
// from `collider` towards `otherCollider`.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    // Negative when the shapes overlap.
    float separation = 0.0f;
    // Velocity of `collider`'s body relative to `otherCollider`'s body.
    Vector2 relativeVelocity;
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
};

// Which contacts a contact query returns.
struct ContactFilter2D {
    bool useLayerMask = false;
    int layerMask = -1;
    // Include contacts with trigger colliders.
    bool useTriggers = false;

    void SetLayerMask(int mask) {
        layerMask = mask;
        useLayerMask = true;
    }
    static ContactFilter2D NoFilter() { return {false, -1, true}; }
};

}  // namespace engine
