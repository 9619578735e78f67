#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/physics2d/PhysicsTypes2D.h"

namespace engine {

// One convex piece of a collider in its object's local space (world units, before the
// transform): a circle, a convex polygon (3 to 8 points, counter-clockwise) or a segment.
struct ColliderShape2D {
    enum class Kind { Circle, Polygon, Edge };
    Kind kind = Kind::Polygon;
    Vector2 center;       // circle
    float radius = 0.0f;  // circle; rounding of an edge
    std::vector<Vector2> points;
};

// Base of the 2D colliders. A collider belongs to the body of its nearest ancestor with a
// Rigidbody2D (its own object included), or stands as a static collider when there is none.
// It takes part in the physics while it is enabled and its object active.
class Collider2D : public Behaviour {
  public:
    ~Collider2D() override;

    // Settings.
    bool isTrigger() const noexcept { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vector2 offset() const noexcept { return offset_; }
    // Move the shape within its object; a non-finite offset is refused and logged.
    void SetOffset(Vector2 offset);
    const PhysicsMaterial2D& sharedMaterial() const noexcept { return material_; }
    // Set friction and bounciness; non-finite values are refused and logged.
    void SetSharedMaterial(const PhysicsMaterial2D& material);
    float friction() const noexcept { return material_.friction; }
    float bounciness() const noexcept { return material_.bounciness; }

    // Queries.
    // Return the body this collider belongs to, or null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // Return the world box around the collider (centre at its position when not simulated).
    Bounds bounds() const;
    // Return whether the world point lies inside the collider (exact shape test).
    bool OverlapPoint(Vector2 point) const;
    // Return whether the two colliders touch now.
    bool IsTouching(const Collider2D& other) const;
    // Return whether the collider touches any collider on the layers of the mask.
    bool IsTouchingLayers(int layerMask = -1) const;

    // Return the shapes in local space (world units before the transform).
    virtual void CollectShapes(std::vector<ColliderShape2D>& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider2D() = default;
    // Rebuild the physics shapes after a setting of the subclass changed.
    void ShapeChanged();

  private:
    friend class PhysicsWorld2D;

    bool isTrigger_ = false;
    Vector2 offset_;
    PhysicsMaterial2D material_;
    std::int32_t slot_ = -1;  // record in the physics world while registered
};

}  // namespace engine
