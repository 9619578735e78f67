#pragma once

// Internal to engine/physics2d: the Box2D world behind the public 2D physics classes.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/PhysicsTypes2D.h"
#include "engine/physics2d/detail/CastGrid.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
struct ColliderShape2D;

// One Box2D metre is one tile of 58 world units.
inline constexpr float kUnitsPerMetre = 58.0f;
inline constexpr float kMetresPerUnit = 1.0f / kUnitsPerMetre;

inline b2Vec2 ToMetres(Vector2 units) {
    return {units.x * kMetresPerUnit, units.y * kMetresPerUnit};
}
inline Vector2 ToUnits(b2Vec2 metres) {
    return {metres.x * kUnitsPerMetre, metres.y * kUnitsPerMetre};
}
inline bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Return whether a collider may take the points: between least and most of them, all finite.
// Otherwise log why, naming the collider.
bool AcceptPoints(std::span<const Vector2> points, std::size_t least, std::size_t most,
                  const std::string& collider);

class PhysicsWorld2D final : public TransformWatcher, private b2ContactFilter {
  public:
    // A body of a Rigidbody2D, or the hidden static body of a collider that has none.
    struct BodyRecord {
        b2Body* body = nullptr;
        Rigidbody2D* rigidbody = nullptr;  // null for a collider's own static body
        std::int32_t node = -1;
        std::vector<std::int32_t> colliders;
        Vector2 writtenPosition;    // last placement exchanged with the transform (units)
        float writtenAngle = 0.0f;  // degrees
        bool hasMove = false;
        b2Vec2 moveTarget{0.0f, 0.0f};
        b2Vec2 savedVelocity{0.0f, 0.0f};
        b2Vec2 frozenPosition{0.0f, 0.0f};
        bool live = false;
    };
    struct ColliderRecord {
        Collider2D* collider = nullptr;
        std::int32_t body = -1;
        bool ownBody = false;  // sits on its own static body
        std::vector<b2Fixture*> fixtures;
        std::array<float, 6> affine{};  // local units -> body metres, at the last build
        int layer = 0;
        std::int32_t node = -1;
        std::uint32_t generation = 0;
        std::uint32_t queryStamp = 0;
        bool listedAsTrigger = false;
        bool live = false;
    };

    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // Return the world of the running driver, or null.
    static PhysicsWorld2D* Current() noexcept { return current_; }

    // Settings.
    Vector2 gravity() const { return ToUnits(world_.GetGravity()); }
    void SetGravity(Vector2 gravity);
    bool queriesHitTriggers = true;
    std::uint32_t collisionMask(int layer) const {
        return matrix_[static_cast<std::size_t>(layer)];
    }
    void SetCollisionMatrix(const std::array<std::uint32_t, 32>& rows);

    // Bodies.
    void AddBody(Rigidbody2D& rigidbody);
    void RemoveBody(Rigidbody2D& rigidbody);
    b2Body* BodyOf(const Rigidbody2D& rigidbody) const;
    // Apply the settings of the component (type, mass, damping, constraints...) to its body.
    void ApplyBodySettings(Rigidbody2D& rigidbody);
    void QueueMove(Rigidbody2D& rigidbody, b2Vec2 target);
    // Teleport the body and its transform.
    void Teleport(Rigidbody2D& rigidbody, b2Vec2 position, float angleRadians);

    // Colliders.
    void AddCollider(Collider2D& collider);
    // Take the collider out, sending its exits (none when the collider is being freed).
    void RemoveCollider(Collider2D& collider, bool sendExits = true);
    void RebuildCollider(Collider2D& collider);
    const ColliderRecord* RecordOf(const Collider2D& collider) const;
    const BodyRecord& bodyAt(std::int32_t slot) const {
        return bodies_[static_cast<std::size_t>(slot)];
    }
    // Return the collider of a fixture, or null for one being dismantled.
    Collider2D* ColliderOf(const b2Fixture* fixture) const;
    std::int32_t SlotOf(const b2Fixture* fixture) const {
        return static_cast<std::int32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) -
               1;
    }
    ColliderRecord& colliderRecord(std::int32_t slot) {
        return colliders_[static_cast<std::size_t>(slot)];
    }
    // Cast from p1 to p2 through the fixtures of every body (see CastGrid::RayCast).
    template <class Report>
    void RayCast(b2Vec2 p1, b2Vec2 p2, Report&& report);
    // Return a fresh stamp for de-duplicating a query's colliders.
    std::uint32_t NextQueryStamp() noexcept { return ++queryStamp_; }

    // Frame.
    // Bring transform writes into the bodies and shapes (before every step and query).
    void SyncTransforms();
    // Advance by dt seconds and send the messages.
    void Step(float dt);
    std::int64_t stepCount() const noexcept { return stepCount_; }
    b2World& world() noexcept { return world_; }

    // Return whether the layers of the two colliders collide.
    bool LayersMeet(std::int32_t a, std::int32_t b) const;
    // Return whether the two colliders touch now.
    bool Touching(std::int32_t a, std::int32_t b) const;
    // Write the colliders touching slot into out.
    void TouchingOf(std::int32_t slot, std::vector<std::int32_t>& out) const;

    void TransformChanged(Transform& transform, std::uint32_t cookie) override;
    void LayerChanged(Transform& transform, std::uint32_t cookie) override;

  private:
    struct Node {
        // The object rather than its transform: a RectTransform may take the transform's place.
        GameObject* object = nullptr;
        std::int32_t body = -1;
        std::vector<std::int32_t> colliders;
        bool queued = false;
    };
    struct Pair {
        std::int32_t a;  // a < b, collider slots
        std::int32_t b;
        bool trigger;
        friend bool operator<(const Pair& x, const Pair& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        }
    };
    struct RawContact {
        Vector2 point;   // world units
        Vector2 normal;  // from a towards b
        float separation;
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Pair pair;
        std::uint32_t generationA;
        std::uint32_t generationB;
        std::uint32_t contactsBegin;
        std::uint32_t contactsEnd;
        bool done;
    };

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    // Nodes: the watched transforms.
    std::int32_t NodeFor(Transform& transform);
    void ReleaseNode(std::int32_t node);
    // Slots.
    std::int32_t NewBodySlot();
    std::int32_t NewColliderSlot();
    BodyRecord& bodyRecord(std::int32_t slot) { return bodies_[static_cast<std::size_t>(slot)]; }

    // Return the slot of the nearest active body above the collider, or -1.
    std::int32_t FindOwner(const Collider2D& collider) const;
    // Attach the collider to its owner (or its own static body) and build its fixtures.
    void Home(std::int32_t slot);
    // Detach the collider from its body, destroying fixtures (and its own static body).
    void Unhome(std::int32_t slot);
    void BuildFixtures(std::int32_t slot);
    void DestroyFixtures(ColliderRecord& record);
    std::array<float, 6> AffineFor(const ColliderRecord& record) const;
    void AddShape(ColliderRecord& record, std::int32_t slot, const ColliderShape2D& shape,
                  const std::array<float, 6>& affine);
    void ApplyMass(BodyRecord& body);
    void WakeBodiesUnder(const b2Fixture& fixture);
    void RefreshCollider(std::int32_t slot);
    void SyncBody(BodyRecord& body);
    void PrepareBodies(float dt);
    void FinishBodies();
    void WriteBack(BodyRecord& body);
    // File the body's fixtures for casts after it moved, changed type or changed shapes.
    void Reindex(b2Body* body);
    // Rebuild the index of moving fixtures when they may have moved.
    void RefreshMovingIndex();

    // Messages (PhysicsWorld2DContacts.cpp).
    void CollectEvents();
    // Add the trigger meetings Box2D leaves out: it pairs only shapes with a dynamic body.
    void CollectStillTriggers();
    void Dispatch();
    void Deliver(const Event& event);
    void SendExitsOf(std::int32_t slot);

    static PhysicsWorld2D* current_;

    b2World world_;
    std::array<std::uint32_t, 32> matrix_;
    std::vector<BodyRecord> bodies_;
    std::vector<std::int32_t> freeBodies_;
    std::vector<std::int32_t> rigidbodies_;  // body slots that belong to a Rigidbody2D
    std::vector<ColliderRecord> colliders_;
    std::vector<std::int32_t> freeColliders_;
    std::vector<Node> nodes_;
    std::vector<std::int32_t> freeNodes_;
    std::vector<std::int32_t> dirty_;
    std::vector<std::int32_t> syncBatch_;
    std::vector<ColliderShape2D> shapes_;
    std::vector<Pair> touching_;
    std::vector<Pair> found_;
    std::vector<std::pair<Pair, b2Contact*>> foundContacts_;
    // Trigger colliders (slot, generation) that may sit on bodies that are not dynamic.
    std::vector<std::pair<std::int32_t, std::uint32_t>> triggers_;
    std::vector<Event> events_;
    std::vector<RawContact> eventContacts_;
    // Casts: static fixtures in a grid kept up to date, moving ones in an index rebuilt
    // after anything may have moved them.
    CastGrid staticCasts_;
    MovingCastIndex movingCasts_;
    bool movingStale_ = true;
    std::int32_t writingNode_ = -1;  // the node whose body is writing its transform
    std::size_t dispatchIndex_ = 0;
    bool dispatching_ = false;
    float stepDelta_ = 0.02f;
    std::uint32_t queryStamp_ = 0;
    std::int64_t stepCount_ = 0;
};

template <class Report>
void PhysicsWorld2D::RayCast(b2Vec2 p1, b2Vec2 p2, Report&& report) {
    RefreshMovingIndex();
    const float reached = staticCasts_.RayCast(p1, p2, 1.0f, report);
    if (reached > 0.0f) movingCasts_.RayCast(p1, p2, reached, report);
}

}  // namespace engine
