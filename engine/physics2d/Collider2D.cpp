/*
 * Connects a 2D collider to the physics world: it registers on enable, leaves on disable, asks for
 * a rebuild when a setting changes and answers queries from the Box2D fixtures in its record.
 * Queries that depend on position call SyncTransforms before reading the record, so that
 * transforms moved since the last step count. Without a world, setters still store their values
 * and queries fall back to a plain answer.
 */
#include "engine/physics2d/Collider2D.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/detail/PhysicsWorld2D.h"
#include "engine/util/Debug.h"

namespace engine {

Collider2D::~Collider2D() {
    // Normally OnDisable took it out; a collider freed without one must not stay behind.
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->RemoveCollider(*this, false);
}

void Collider2D::OnEnable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->RemoveCollider(*this);
}

void Collider2D::ShapeChanged() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->RebuildCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    // Setting the same value again returns before the rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!IsFinite(offset)) {
        Debug::LogError("Collider2D '" + name() + "': refused a non-finite offset");
        return;
    }
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    if (!std::isfinite(material.friction) || !std::isfinite(material.bounciness)) {
        Debug::LogError("Collider2D '" + name() + "': refused a non-finite material");
        return;
    }
    material_ = material;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world != nullptr) world->SyncTransforms();
    const PhysicsWorld2D::ColliderRecord* record =
        world != nullptr ? world->RecordOf(*this) : nullptr;
    // A collider without a record, such as a disabled one, has no body in the world, so the
    // object's ancestors are searched instead.
    if (record == nullptr) return GetComponentInParent<Rigidbody2D>();
    // A record that has its own body, or none, does not belong to a Rigidbody2D.
    if (record->ownBody || record->body < 0) return nullptr;
    return world->bodyAt(record->body).rigidbody;
}

Bounds Collider2D::bounds() const {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world != nullptr) world->SyncTransforms();
    const PhysicsWorld2D::ColliderRecord* record =
        world != nullptr ? world->RecordOf(*this) : nullptr;
    if (record == nullptr || record->fixtures.empty())
        return Bounds(transform().position(), Vector3());
    b2AABB box{{0.0f, 0.0f}, {0.0f, 0.0f}};
    bool first = true;
    for (const b2Fixture* fixture : record->fixtures) {
        const b2Shape* shape = fixture->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB piece;
            shape->ComputeAABB(&piece, fixture->GetBody()->GetTransform(), child);
            // The first piece replaces the zero box; combining with it would stretch the result to
            // the world origin. Pieces at x 4 to 5 and 6 to 8 give 4 to 8, not 0 to 8.
            if (first) {
                box = piece;
                first = false;
            } else {
                box.Combine(piece);
            }
        }
    }
    const Vector2 low = ToUnits(box.lowerBound);
    const Vector2 high = ToUnits(box.upperBound);
    const float z = transform().position().z;
    Bounds result;
    // Both corners share the transform's z, so the box has no depth.
    result.SetMinMax({low.x, low.y, z}, {high.x, high.y, z});
    return result;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !IsFinite(point)) return false;
    world->SyncTransforms();
    const PhysicsWorld2D::ColliderRecord* record = world->RecordOf(*this);
    if (record == nullptr) return false;
    const b2Vec2 p = ToMetres(point);
    for (const b2Fixture* fixture : record->fixtures) {
        // Fixtures on a disabled body do not count, even if the point lies inside them.
        if (fixture->GetBody()->IsEnabled() && fixture->TestPoint(p)) return true;
    }
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    const PhysicsWorld2D* world = PhysicsWorld2D::Current();
    // A negative slot means the collider is not registered and has no contacts to look up. No
    // transforms are synced here, unlike in bounds.
    if (world == nullptr || slot_ < 0 || other.slot_ < 0) return false;
    return world->Touching(slot_, other.slot_);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
    const PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || slot_ < 0) return false;
    std::vector<std::int32_t> others;
    world->TouchingOf(slot_, others);
    for (std::int32_t slot : others) {
        const auto& record = const_cast<PhysicsWorld2D*>(world)->colliderRecord(slot);
        // The record must be live before its collider is read. Layer 3 gives bit 8, so mask 9
        // matches it and mask 4 does not; the default of -1 has each bit set and accepts any
        // layer.
        if (record.live &&
            (static_cast<unsigned>(layerMask) & (1u << record.collider->gameObject().layer())) != 0)
            return true;
    }
    return false;
}

}  // namespace engine
