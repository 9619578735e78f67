/*
 * Mirrors rigid bodies, colliders and their transforms into one Box2D world and writes the
 * simulated placements back. Components are known here by slot, an index into a record vector that
 * is reused through a free list, and a watched transform has a node that links its body and
 * colliders. A transform write just queues its node; SyncTransforms later moves the bodies and
 * rebuilds shapes whose placement in the body changed. Step relies on its order: sync, prepare
 * bodies, Box2D step, finish bodies, then collect and dispatch events. For casts, static fixtures
 * are filed as they change, while moving ones are marked stale and indexed again at the next cast.
 */
#include "engine/physics2d/detail/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

// Solver passes per step: more of them make contacts and stacks stiffer, at a cost that grows with
// the count.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Differences below these are rounding between the body and its transform, not moves.
constexpr float kPlacementTolerance = 1e-3f;  // units
constexpr float kAngleTolerance = 1e-3f;      // degrees
constexpr float kAffineTolerance = 1e-5f;
// Far from the origin a float position has about 4e-6 m of grain (at 50 m), which the round
// trip between a body and its transform may flip; shapes move only on larger changes.
constexpr float kAffineShiftTolerance = 1e-4f;  // metres

// A body turns about z alone. Callers compare these angles through Mathf::DeltaAngle, so a wrap
// past a full turn does not count as a move.
float ZAngleDegrees(const Transform& transform) {
    return transform.eulerAngles().z;
}

}  // namespace

bool AcceptPoints(std::span<const Vector2> points, std::size_t least, std::size_t most,
                  const std::string& collider) {
    // Starts true, so an empty span passes when least is 0.
    bool finite = true;
    for (const Vector2& point : points)
        finite = finite && IsFinite(point);
    if (points.size() >= least && points.size() <= most && finite) return true;
    Debug::LogError(collider + ": refused " + std::to_string(points.size()) + " points (" +
                    std::to_string(least) + " to " + std::to_string(most) +
                    " finite points are allowed)");
    return false;
}

// The world constructed last takes this pointer.
PhysicsWorld2D* PhysicsWorld2D::current_ = nullptr;

PhysicsWorld2D::PhysicsWorld2D() : world_(ToMetres({0.0f, Physics2D::kDefaultGravityY})) {
    // All bits set: each layer meets each other layer until SetCollisionMatrix is called.
    matrix_.fill(0xffffffffu);
    // From here on Box2D asks ShouldCollide before it creates a contact.
    world_.SetContactFilter(this);
    current_ = this;
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components still registered outlive the world (the driver went first): they must not
    // point into it any more.
    for (ColliderRecord& record : colliders_) {
        if (record.live && record.collider != nullptr) record.collider->slot_ = -1;
    }
    for (BodyRecord& record : bodies_) {
        if (record.live && record.rigidbody != nullptr) {
            // The velocity goes back to the component in units, because the body dies with the
            // world. The body can still be read here: world_ is a member and is destroyed after
            // this destructor's own code has run.
            record.rigidbody->velocity_ = ToUnits(record.body->GetLinearVelocity());
            record.rigidbody->slot_ = -1;
        }
    }
    for (Node& node : nodes_) {
        if (node.object != nullptr && node.object->transform().watcher() == this)
            node.object->transform().SetWatcher(nullptr);
    }
    // A newer world may have taken the pointer already, and then it must stay.
    if (current_ == this) current_ = nullptr;
}

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
    // A non-finite gravity would spread into the velocity and then the position of the falling
    // bodies.
    if (!IsFinite(gravity)) {
        Debug::LogError("Physics2D: refused a non-finite gravity");
        return;
    }
    world_.SetGravity(ToMetres(gravity));
    // Box2D does not integrate sleeping bodies, so without this they would hang on under the old
    // gravity.
    for (std::int32_t slot : rigidbodies_)
        bodyRecord(slot).body->SetAwake(true);
}

void PhysicsWorld2D::SetCollisionMatrix(const std::array<std::uint32_t, 32>& rows) {
    matrix_ = rows;
    for (ColliderRecord& record : colliders_) {
        if (!record.live) continue;
        // Existing contacts were accepted under the old rows. Refilter makes Box2D ask
        // ShouldCollide again for them and look for pairs that are now allowed.
        for (b2Fixture* fixture : record.fixtures)
            fixture->Refilter();
    }
}

// ---- slots and nodes ----

std::int32_t PhysicsWorld2D::NewBodySlot() {
    // A recycled slot still holds its former contents, so callers assign a fresh BodyRecord before
    // they use it.
    if (!freeBodies_.empty()) {
        const std::int32_t slot = freeBodies_.back();
        freeBodies_.pop_back();
        return slot;
    }
    // Growing the vector may move the records: a BodyRecord reference taken before this call must
    // be fetched again.
    bodies_.emplace_back();
    return static_cast<std::int32_t>(bodies_.size() - 1);
}

// A recycled record keeps its old generation, which AddCollider reads and raises.
std::int32_t PhysicsWorld2D::NewColliderSlot() {
    if (!freeColliders_.empty()) {
        const std::int32_t slot = freeColliders_.back();
        freeColliders_.pop_back();
        return slot;
    }
    colliders_.emplace_back();
    return static_cast<std::int32_t>(colliders_.size() - 1);
}

std::int32_t PhysicsWorld2D::NodeFor(Transform& transform) {
    // The cookie of a watched transform is its node index, so a body and the colliders on the same
    // object share one node.
    if (transform.watcher() == this) return static_cast<std::int32_t>(transform.watchCookie());
    std::int32_t index;
    if (!freeNodes_.empty()) {
        index = freeNodes_.back();
        freeNodes_.pop_back();
    } else {
        nodes_.emplace_back();
        index = static_cast<std::int32_t>(nodes_.size() - 1);
    }
    // The queued flag is left alone on purpose of reuse: a released node may still be listed in
    // dirty_, and the flag keeps it from being listed twice.
    Node& node = nodes_[static_cast<std::size_t>(index)];
    node.object = &transform.gameObject();
    node.body = -1;
    node.colliders.clear();
    transform.SetWatcher(this, static_cast<std::uint32_t>(index));
    // Read the placement now: a fresh transform tells its next write.
    transform.localToWorldMatrix();
    return index;
}

void PhysicsWorld2D::ReleaseNode(std::int32_t index) {
    Node& node = nodes_[static_cast<std::size_t>(index)];
    // A node stays as long as a body or a collider refers to it. Callers therefore clear their own
    // link first and then call this.
    if (node.body >= 0 || !node.colliders.empty()) return;
    if (node.object != nullptr && node.object->transform().watcher() == this)
        node.object->transform().SetWatcher(nullptr);
    // The index may still wait in dirty_; SyncTransforms skips nodes whose object is null.
    node.object = nullptr;
    freeNodes_.push_back(index);
}

// Queues the node and does no Box2D work, so many writes between two syncs cost one update.
void PhysicsWorld2D::TransformChanged(Transform&, std::uint32_t cookie) {
    // This is the echo of WriteBack's own write. While no write-back runs writingNode_ is -1,
    // which equals no node index.
    if (static_cast<std::int32_t>(cookie) == writingNode_) return;
    Node& node = nodes_[cookie];
    if (node.queued) return;
    node.queued = true;
    dirty_.push_back(static_cast<std::int32_t>(cookie));
}

// ---- bodies ----

void PhysicsWorld2D::AddBody(Rigidbody2D& rigidbody) {
    if (rigidbody.slot_ >= 0) return;
    Transform& transform = rigidbody.transform();
    const std::int32_t slot = NewBodySlot();
    BodyRecord& record = bodyRecord(slot);
    // Clears what the slot's previous holder left, such as its collider list and a queued move.
    record = BodyRecord{};
    record.live = true;
    record.rigidbody = &rigidbody;
    record.writtenPosition = Vector2(transform.position());
    record.writtenAngle = ZAngleDegrees(transform);
    b2BodyDef def;
    // Box2D asserts that a new body's placement is finite, so a bad position starts at the origin
    // and a bad angle at zero.
    def.position = ToMetres(IsFinite(record.writtenPosition) ? record.writtenPosition : Vector2());
    def.angle = std::isfinite(record.writtenAngle) ? record.writtenAngle * Mathf::Deg2Rad : 0.0f;
    def.linearVelocity = ToMetres(rigidbody.velocity_);
    def.angularVelocity = rigidbody.angularVelocity_ * Mathf::Deg2Rad;
    // The definition keeps Box2D's default type, static; ApplyBodySettings below sets the real
    // one.
    record.body = world_.CreateBody(&def);
    // FindOwner counts a rigidbody only when its slot is set, so this must come before the search
    // for colliders below.
    rigidbody.slot_ = slot;
    record.node = NodeFor(transform);
    nodes_[static_cast<std::size_t>(record.node)].body = slot;
    rigidbodies_.push_back(slot);
    ApplyBodySettings(rigidbody);
    // Colliders at or below the body that had another home now belong to it.
    for (Collider2D* collider : rigidbody.GetComponentsInChildren<Collider2D>(true)) {
        // Not registered: it finds its home when AddCollider runs.
        if (collider->slot_ < 0) continue;
        ColliderRecord& colliderRecord = colliders_[static_cast<std::size_t>(collider->slot_)];
        // FindOwner gives the nearest registered body, so a collider that has another body between
        // itself and this one stays where it is.
        if (FindOwner(*collider) != colliderRecord.body) {
            const std::int32_t colliderSlot = collider->slot_;
            // Detach first: Home overwrites the record's body link, which Unhome needs to find the
            // old body and its fixtures.
            Unhome(colliderSlot);
            Home(colliderSlot);
        }
    }
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& rigidbody) {
    const std::int32_t slot = rigidbody.slot_;
    if (slot < 0) return;
    BodyRecord& record = bodyRecord(slot);
    // Keeps the motion in the component, in units and degrees, so that a later AddBody starts the
    // new body with it.
    rigidbody.velocity_ = ToUnits(record.body->GetLinearVelocity());
    rigidbody.angularVelocity_ = record.body->GetAngularVelocity() * Mathf::Rad2Deg;
    // Out of the search first, so the colliders find their next home.
    rigidbody.slot_ = -1;
    // A copy, because Unhome erases from the record's own list while the loop runs.
    const std::vector<std::int32_t> attached = record.colliders;
    for (std::int32_t colliderSlot : attached) {
        Unhome(colliderSlot);
        Home(colliderSlot);
    }
    // Fetched again: Home may have created static bodies, which can grow bodies_ and leave the
    // earlier reference dangling.
    BodyRecord& same = bodyRecord(slot);
    world_.DestroyBody(same.body);
    same.body = nullptr;
    same.live = false;
    same.rigidbody = nullptr;
    Node& node = nodes_[static_cast<std::size_t>(same.node)];
    node.body = -1;
    // Frees the node unless colliders on the same object still use it.
    ReleaseNode(same.node);
    rigidbodies_.erase(std::find(rigidbodies_.begin(), rigidbodies_.end(), slot));
    // Released last. Had the slot been free during the loop above, NewBodySlot could have given it
    // to one of the colliders being moved.
    freeBodies_.push_back(slot);
}

b2Body* PhysicsWorld2D::BodyOf(const Rigidbody2D& rigidbody) const {
    if (rigidbody.slot_ < 0) return nullptr;
    return bodies_[static_cast<std::size_t>(rigidbody.slot_)].body;
}

// Brings the body in line with the component's fields. Type, enabled state and fixed rotation are
// set only when they differ, since changing them has side effects in Box2D such as dropped
// contacts or a cleared spin.
void PhysicsWorld2D::ApplyBodySettings(Rigidbody2D& rigidbody) {
    if (rigidbody.slot_ < 0) return;
    BodyRecord& record = bodyRecord(rigidbody.slot_);
    b2Body* body = record.body;
    const b2BodyType type = rigidbody.bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                            : rigidbody.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                                : b2_staticBody;
    if (body->GetType() != type) {
        body->SetType(type);
        // A change between static and moving means the fixtures belong in the other cast index.
        Reindex(body);
    }
    if (body->IsEnabled() != rigidbody.simulated_) {
        body->SetEnabled(rigidbody.simulated_);
        // Disabled bodies are left out of the moving index, so it has to be rebuilt.
        movingStale_ = true;
    }
    body->SetLinearDamping(rigidbody.drag_);
    body->SetAngularDamping(rigidbody.angularDrag_);
    body->SetGravityScale(rigidbody.gravityScale_);
    const bool fixed = (rigidbody.constraints_ & kFreezeRotation) != 0;
    if (body->IsFixedRotation() != fixed) body->SetFixedRotation(fixed);
    // Must come last: SetType and SetFixedRotation make Box2D recompute the mass from the shapes,
    // which would undo the component's mass.
    ApplyMass(record);
}

void PhysicsWorld2D::ApplyMass(BodyRecord& record) {
    if (record.rigidbody == nullptr || record.body->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from density and area; the component's mass is what counts, and the
    // inertia keeps the shapes' distribution.
    record.body->ResetMassData();
    b2MassData data;
    record.body->GetMassData(&data);
    const float mass = record.rigidbody->mass_;
    if (data.mass > 0.0f) {
        // Box2D gives the inertia about the body's origin. The part due to the centre's offset is
        // taken off, the rest is scaled with the mass, and the offset is added back for the new
        // mass. With mass 2, centre (1, 0) and inertia 5, the central part is 3; for mass 4 the
        // result is 3 * 2 + 4 * 1 = 10.
        const float centreInertia = data.I - data.mass * b2Dot(data.center, data.center);
        data.I = centreInertia * (mass / data.mass) + mass * b2Dot(data.center, data.center);
    } else {
        // No shape gives a distribution to scale. With zero inertia Box2D does not let torques
        // turn the body.
        data.I = 0.0f;
    }
    data.mass = mass;
    record.body->SetMassData(&data);
}

// Stores the target for the next step, where PrepareBodies turns it into a velocity. A second call
// before that step replaces the first target.
void PhysicsWorld2D::QueueMove(Rigidbody2D& rigidbody, b2Vec2 target) {
    if (rigidbody.slot_ < 0) return;
    BodyRecord& record = bodyRecord(rigidbody.slot_);
    record.hasMove = true;
    record.moveTarget = target;
}

void PhysicsWorld2D::Teleport(Rigidbody2D& rigidbody, b2Vec2 position, float angle) {
    if (rigidbody.slot_ < 0) return;
    BodyRecord& record = bodyRecord(rigidbody.slot_);
    record.body->SetTransform(position, angle);
    record.body->SetAwake(true);
    Reindex(record.body);
    // Writes the transform at once, so it already shows the new place before the next step.
    WriteBack(record);
}

// ---- colliders ----

void PhysicsWorld2D::AddCollider(Collider2D& collider) {
    if (collider.slot_ >= 0) return;
    const std::int32_t slot = NewColliderSlot();
    ColliderRecord& record = colliderRecord(slot);
    // The count outlives the reset of the record, so a stored pair of slot and generation can tell
    // this collider from an earlier holder of the slot.
    const std::uint32_t generation = record.generation + 1;
    record = ColliderRecord{};
    record.generation = generation;
    record.live = true;
    record.collider = &collider;
    record.layer = collider.gameObject().layer();
    collider.slot_ = slot;
    const std::int32_t node = NodeFor(collider.transform());
    colliderRecord(slot).node = node;
    nodes_[static_cast<std::size_t>(node)].colliders.push_back(slot);
    Home(slot);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& collider, bool sendExits) {
    const std::int32_t slot = collider.slot_;
    if (slot < 0) return;
    if (sendExits) {
        SendExitsOf(slot);
    } else {
        // Without exits the pairs are simply dropped, so that the slot's next holder does not
        // inherit them as touches.
        touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                       [&](const Pair& p) { return p.a == slot || p.b == slot; }),
                        touching_.end());
    }
    // The exits may have removed it already.
    if (collider.slot_ != slot) return;
    // Fixtures and body link go while the record still names its collider and body; the node and
    // the slot are released after that.
    Unhome(slot);
    ColliderRecord& record = colliderRecord(slot);
    Node& node = nodes_[static_cast<std::size_t>(record.node)];
    node.colliders.erase(std::find(node.colliders.begin(), node.colliders.end(), slot));
    ReleaseNode(record.node);
    // The generation stays in the record for the next AddCollider.
    record.live = false;
    record.collider = nullptr;
    collider.slot_ = -1;
    freeColliders_.push_back(slot);
}

void PhysicsWorld2D::RebuildCollider(Collider2D& collider) {
    if (collider.slot_ < 0) return;
    BuildFixtures(collider.slot_);
}

// The pointer leads into colliders_, so it holds only until the next AddCollider, which may grow
// the vector.
const PhysicsWorld2D::ColliderRecord* PhysicsWorld2D::RecordOf(const Collider2D& collider) const {
    if (collider.slot_ < 0) return nullptr;
    return &colliders_[static_cast<std::size_t>(collider.slot_)];
}

Collider2D* PhysicsWorld2D::ColliderOf(const b2Fixture* fixture) const {
    // Fixtures carry slot + 1 as user data, so a fixture whose data is zero gives -1 here and a
    // null collider.
    const std::int32_t slot = SlotOf(fixture);
    if (slot < 0) return nullptr;
    return colliders_[static_cast<std::size_t>(slot)].collider;
}

// Climbs from the collider's own object to the root and stops at the first registered rigidbody.
std::int32_t PhysicsWorld2D::FindOwner(const Collider2D& collider) const {
    for (const Transform* node = &collider.transform(); node != nullptr; node = node->parent()) {
        const GameObject& object = node->gameObject();
        for (int i = 1; i < object.componentCount(); ++i) {
            const Component* component = object.GetComponentAtIndex(i);
            // Compares the exact component type, which is what makes the static_cast below valid.
            if (&component->componentType() != &ComponentTypeOf<Rigidbody2D>()) continue;
            const auto* rigidbody = static_cast<const Rigidbody2D*>(component);
            // A rigidbody without a slot is passed over and the search goes on upwards.
            if (rigidbody->slot_ >= 0) return rigidbody->slot_;
        }
    }
    return -1;
}

void PhysicsWorld2D::Home(std::int32_t slot) {
    ColliderRecord& record = colliderRecord(slot);
    std::int32_t owner = FindOwner(*record.collider);
    record.ownBody = owner < 0;
    if (owner < 0) {
        Transform& transform = record.collider->transform();
        // May grow bodies_, which leaves record valid because it lies in colliders_.
        owner = NewBodySlot();
        BodyRecord& body = bodyRecord(owner);
        body = BodyRecord{};
        body.live = true;
        const Vector2 position(transform.position());
        const float angle = ZAngleDegrees(transform);
        b2BodyDef def;
        // A collider with no rigidbody above it gets a static body to itself. That body has no
        // node and no rigidbody; RefreshCollider moves it.
        def.type = b2_staticBody;
        def.position = ToMetres(IsFinite(position) ? position : Vector2());
        def.angle = std::isfinite(angle) ? angle * Mathf::Deg2Rad : 0.0f;
        body.body = world_.CreateBody(&def);
        body.writtenPosition = position;
        body.writtenAngle = angle;
    }
    colliderRecord(slot).body = owner;
    bodyRecord(owner).colliders.push_back(slot);
    // Comes after the link to the body is set, since BuildFixtures does nothing for a record
    // without one.
    BuildFixtures(slot);
}

void PhysicsWorld2D::Unhome(std::int32_t slot) {
    ColliderRecord& record = colliderRecord(slot);
    if (record.body < 0) return;
    // Must run before the body may be destroyed: DestroyFixture needs the body, and the cast grid
    // must let go of the fixtures.
    DestroyFixtures(record);
    BodyRecord& body = bodyRecord(record.body);
    body.colliders.erase(std::find(body.colliders.begin(), body.colliders.end(), slot));
    if (record.ownBody) {
        world_.DestroyBody(body.body);
        body.body = nullptr;
        body.live = false;
        freeBodies_.push_back(record.body);
    } else {
        // The shapes that remain on a shared body give it a new centre and inertia.
        ApplyMass(body);
    }
    record.body = -1;
    record.ownBody = false;
}

void PhysicsWorld2D::DestroyFixtures(ColliderRecord& record) {
    if (record.body < 0) return;
    b2Body* body = bodyRecord(record.body).body;
    for (b2Fixture* fixture : record.fixtures) {
        // The grid holds fixture pointers, so each is taken out before Box2D frees it.
        staticCasts_.Remove(fixture);
        body->DestroyFixture(fixture);
    }
    record.fixtures.clear();
    // The moving index may still point at the freed fixtures; the flag forces a rebuild before the
    // next cast reads it.
    movingStale_ = true;
}

std::array<float, 6> PhysicsWorld2D::AffineFor(const ColliderRecord& record) const {
    // Collider-local units -> world units (the transform's matrix, z dropped) -> the body's
    // frame in metres. The body carries position and angle only; scale lives in the shapes.
    const auto& m = record.collider->transform().localToWorldMatrix().m;
    const b2Transform& frame = bodies_[static_cast<std::size_t>(record.body)].body->GetTransform();
    const float c = frame.q.c;
    const float s = frame.q.s;
    // With the body at (1, 0) m, unturned, and an unscaled collider at x = 116 units, ox is 116/58
    // - 1 = 1 m. A local point (58, 0) then lands at 58/58 + 1 = 2 m in the body's frame.
    const float ox = m[12] * kMetresPerUnit - frame.p.x;
    const float oy = m[13] * kMetresPerUnit - frame.p.y;
    const auto rotate = [&](float x, float y, float& outX, float& outY) {
        // Turns by the inverse of the body's angle, from world axes into the body's axes.
        outX = c * x + s * y;
        outY = -s * x + c * y;
    };
    // Entries 0 and 1 are the image of the local x axis, 2 and 3 that of the y axis, and 4 and 5
    // the shift.
    std::array<float, 6> affine{};
    rotate(m[0] * kMetresPerUnit, m[1] * kMetresPerUnit, affine[0], affine[1]);
    rotate(m[4] * kMetresPerUnit, m[5] * kMetresPerUnit, affine[2], affine[3]);
    rotate(ox, oy, affine[4], affine[5]);
    return affine;
}

void PhysicsWorld2D::BuildFixtures(std::int32_t slot) {
    ColliderRecord& record = colliderRecord(slot);
    if (record.body < 0) return;
    DestroyFixtures(record);
    // Remembered so that RefreshCollider can tell whether a later transform write changes the
    // shapes at all.
    record.affine = AffineFor(record);
    // The flag keeps a trigger that is rebuilt from being listed a second time.
    if (record.collider->isTrigger() && !record.listedAsTrigger) {
        record.listedAsTrigger = true;
        triggers_.emplace_back(slot, record.generation);
    }
    // A member used as scratch space, so repeated builds reuse its memory.
    shapes_.clear();
    record.collider->CollectShapes(shapes_);
    for (const ColliderShape2D& shape : shapes_)
        AddShape(record, slot, shape, record.affine);
    // Creating fixtures made Box2D recompute the mass from their density, so the component's mass
    // is put back.
    ApplyMass(bodyRecord(record.body));
}

void PhysicsWorld2D::AddShape(ColliderRecord& record, std::int32_t slot,
                              const ColliderShape2D& shape, const std::array<float, 6>& a) {
    const auto map = [&](Vector2 p) {
        return b2Vec2(a[0] * p.x + a[2] * p.y + a[4], a[1] * p.x + a[3] * p.y + a[5]);
    };
    // A circle cannot be stretched, so radii follow the larger of the two axis scales. With scale
    // (2, 1) and a radius of 29 units the result is 29 * 2/58 = 1 m.
    const float scale =
        std::max(std::sqrt(a[0] * a[0] + a[1] * a[1]), std::sqrt(a[2] * a[2] + a[3] * a[3]));
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2Shape* made = nullptr;
    switch (shape.kind) {
        case ColliderShape2D::Kind::Circle: {
            circle.m_p = map(shape.center);
            circle.m_radius = shape.radius * scale;
            // Written as a negation so that a NaN radius is refused along with zero and negative
            // ones.
            if (!(circle.m_radius > 0.0f)) return;
            made = &circle;
            break;
        }
        case ColliderShape2D::Kind::Polygon: {
            // Box2D turns a degenerate outline into a 2 m box of its own, so outlines that
            // would weld down to a line or a point are left out here.
            b2Vec2 points[b2_maxPolygonVertices];
            int count = 0;
            for (const Vector2& point : shape.points) {
                if (count == b2_maxPolygonVertices) break;
                const b2Vec2 mapped = map(point);
                bool near = false;
                for (int i = 0; i < count; ++i) {
                    // Points closer than twice the slop count as one. With Box2D's usual slop of
                    // 0.005 m that is 0.01 m, or 0.58 world units.
                    if (b2DistanceSquared(points[i], mapped) < 4.0f * b2_linearSlop * b2_linearSlop)
                        near = true;
                }
                if (!near) points[count++] = mapped;
            }
            if (count < 3) return;
            // The sum of cross products is twice the signed area, hence the factor 2 in the test
            // below; taking the absolute value accepts either winding.
            float area = 0.0f;
            for (int i = 0; i < count; ++i)
                area += b2Cross(points[i], points[(i + 1) % count]);
            if (std::abs(area) < 2.0f * b2_linearSlop * b2_linearSlop) return;
            polygon.Set(points, count);
            made = &polygon;
            break;
        }
        case ColliderShape2D::Kind::Edge: {
            if (shape.points.size() < 2) return;
            const b2Vec2 from = map(shape.points[0]);
            const b2Vec2 to = map(shape.points[1]);
            // An edge this short has no dependable direction, and so no dependable normal.
            if (b2DistanceSquared(from, to) < b2_linearSlop * b2_linearSlop) return;
            edge.SetTwoSided(from, to);
            // The shape's own radius is added to Box2D's thin skin, which gives a thick edge with
            // round ends.
            edge.m_radius = b2_polygonRadius + shape.radius * scale;
            made = &edge;
            break;
        }
    }
    const Collider2D& collider = *record.collider;
    b2FixtureDef def;
    def.shape = made;
    // Any positive value would do for a dynamic body: ApplyMass scales the result to the
    // component's mass.
    def.density = 1.0f;
    def.friction = collider.friction();
    def.restitution = collider.bounciness();
    def.isSensor = collider.isTrigger();
    // Shifted by one so that zero can mean no collider; SlotOf takes the one off again.
    def.userData.pointer = static_cast<std::uintptr_t>(slot + 1);
    record.layer = collider.gameObject().layer();
    b2Fixture* fixture = bodyRecord(record.body).body->CreateFixture(&def);
    // CreateFixture has copied the shape, so the shapes on this stack frame may go.
    record.fixtures.push_back(fixture);
    WakeBodiesUnder(*fixture);
    if (fixture->GetBody()->GetType() == b2_staticBody) staticCasts_.Insert(fixture);
    movingStale_ = true;
}

void PhysicsWorld2D::WakeBodiesUnder(const b2Fixture& fixture) {
    // A sleeping body updates none of its contacts, so one resting where a collider appears
    // (added, enabled, or switched to a trigger) would never meet it.
    class Waker : public b2QueryCallback {
      public:
        bool ReportFixture(b2Fixture* other) override {
            b2Body* body = other->GetBody();
            // Static bodies never move, so waking them would achieve nothing.
            if (body->GetType() != b2_staticBody && !body->IsAwake()) body->SetAwake(true);
            // True asks Box2D to go on to the next fixture in the box.
            return true;
        }
    };
    Waker waker;
    for (int child = 0; child < fixture.GetShape()->GetChildCount(); ++child)
        world_.QueryAABB(&waker, fixture.GetAABB(child));
}

void PhysicsWorld2D::RefreshCollider(std::int32_t slot) {
    ColliderRecord& record = colliderRecord(slot);
    if (!record.live) return;
    // The transform may have been given another parent, or a body may have come or gone above it.
    // A collider on its own static body compares as -1, which is what FindOwner returns when there
    // is no owner.
    if (FindOwner(*record.collider) != (record.ownBody ? -1 : record.body)) {
        Unhome(slot);
        Home(slot);
        return;
    }
    Transform& transform = record.collider->transform();
    // A body with a rigidbody has been placed by SyncBody already; only a collider's own body is
    // moved here.
    if (record.ownBody) {
        BodyRecord& body = bodyRecord(record.body);
        const Vector2 position(transform.position());
        const float angle = ZAngleDegrees(transform);
        if (!IsFinite(position) || !std::isfinite(angle)) {
            Debug::LogError("Collider2D '" + transform.name() +
                            "': refused a non-finite transform placement");
            return;
        }
        if ((position - body.writtenPosition).sqrMagnitude() >
                kPlacementTolerance * kPlacementTolerance ||
            std::abs(Mathf::DeltaAngle(body.writtenAngle, angle)) > kAngleTolerance) {
            body.body->SetTransform(ToMetres(position), angle * Mathf::Deg2Rad);
            body.writtenPosition = position;
            body.writtenAngle = angle;
            Reindex(body.body);
        }
    }
    // Measured after the body has moved. A plain move or turn therefore leaves the affine the same
    // within tolerance and keeps the fixtures, while a change of scale or of offset within the
    // body rebuilds them.
    const std::array<float, 6> affine = AffineFor(record);
    for (std::size_t i = 0; i < affine.size(); ++i) {
        const float tolerance = i < 4 ? kAffineTolerance : kAffineShiftTolerance;
        if (std::abs(affine[i] - record.affine[i]) > tolerance) {
            bool finite = true;
            // Checked before BuildFixtures, so a refused placement leaves the present fixtures in
            // place.
            for (float value : affine)
                finite = finite && std::isfinite(value);
            if (!finite) {
                Debug::LogError("Collider2D '" + transform.name() +
                                "': refused a non-finite transform placement");
                return;
            }
            BuildFixtures(slot);
            return;
        }
    }
}

void PhysicsWorld2D::SyncBody(BodyRecord& record) {
    Transform& transform = record.rigidbody->transform();
    const Vector2 position(transform.position());
    const float angle = ZAngleDegrees(transform);
    // Rounding or no real change: leaving the body alone keeps it asleep and its contacts
    // undisturbed.
    if ((position - record.writtenPosition).sqrMagnitude() <=
            kPlacementTolerance * kPlacementTolerance &&
        std::abs(Mathf::DeltaAngle(record.writtenAngle, angle)) <= kAngleTolerance)
        return;
    // A NaN position fails the comparison above and so arrives here, where it is refused and the
    // body keeps its place.
    if (!IsFinite(position) || !std::isfinite(angle)) {
        Debug::LogError("Rigidbody2D '" + transform.name() +
                        "': refused a non-finite transform placement");
        return;
    }
    // Keep the body's turn count: only the difference of the angles is new.
    const float bodyAngle = record.body->GetAngle() * Mathf::Rad2Deg;
    // With the body at 725 degrees, 5 last written and 15 read now, the difference is 10 and the
    // body goes to 735 instead of falling back to 15.
    const float turned = bodyAngle + Mathf::DeltaAngle(record.writtenAngle, angle);
    record.body->SetTransform(ToMetres(position), turned * Mathf::Deg2Rad);
    record.body->SetAwake(true);
    Reindex(record.body);
    record.writtenPosition = position;
    record.writtenAngle = angle;
}

void PhysicsWorld2D::SyncTransforms() {
    // The lists are swapped, so nodes queued while a batch is handled land in dirty_ and get a
    // round of their own.
    while (!dirty_.empty()) {
        syncBatch_.swap(dirty_);
        for (std::int32_t index : syncBatch_) {
            Node& node = nodes_[static_cast<std::size_t>(index)];
            // Cleared before the work starts, so a write during this batch can queue the node
            // again.
            node.queued = false;
            // Reading makes the transform fresh, so its next write is told again.
            if (node.object != nullptr) node.object->transform().localToWorldMatrix();
        }
        // All bodies go before any collider, because RefreshCollider measures shapes against the
        // placement of the body they sit on.
        for (std::int32_t index : syncBatch_) {
            const Node& node = nodes_[static_cast<std::size_t>(index)];
            if (node.object != nullptr && node.body >= 0) SyncBody(bodyRecord(node.body));
        }
        for (std::int32_t index : syncBatch_) {
            const Node& node = nodes_[static_cast<std::size_t>(index)];
            if (node.object == nullptr) continue;
            for (std::size_t i = 0; i < nodes_[static_cast<std::size_t>(index)].colliders.size();
                 ++i)
                RefreshCollider(nodes_[static_cast<std::size_t>(index)].colliders[i]);
        }
        syncBatch_.clear();
    }
}

void PhysicsWorld2D::LayerChanged(Transform& transform, std::uint32_t cookie) {
    const int layer = transform.gameObject().layer();
    for (std::int32_t slot : nodes_[cookie].colliders) {
        ColliderRecord& record = colliderRecord(slot);
        // LayersMeet reads this cached layer, so it must be set before the contacts are filtered
        // again.
        record.layer = layer;
        for (b2Fixture* fixture : record.fixtures)
            fixture->Refilter();
    }
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    // Box2D's own filter bits are 16 wide; the 32 layers are tested here instead.
    const std::int32_t a = SlotOf(fixtureA);
    const std::int32_t b = SlotOf(fixtureB);
    return a >= 0 && b >= 0 && a != b && LayersMeet(a, b);
}

bool PhysicsWorld2D::LayersMeet(std::int32_t a, std::int32_t b) const {
    const int layerA = colliders_[static_cast<std::size_t>(a)].layer;
    const int layerB = colliders_[static_cast<std::size_t>(b)].layer;
    // A negative layer meets nothing, and shifting by it below would be undefined.
    if (layerA < 0 || layerB < 0) return false;
    // Both rows must agree: layers 3 and 5 meet only if row 3 has bit 5 and row 5 has bit 3.
    return (matrix_[static_cast<std::size_t>(layerA)] & (1u << layerB)) != 0 &&
           (matrix_[static_cast<std::size_t>(layerB)] & (1u << layerA)) != 0;
}

// ---- stepping ----

void PhysicsWorld2D::PrepareBodies(float dt) {
    for (std::int32_t slot : rigidbodies_) {
        BodyRecord& record = bodyRecord(slot);
        b2Body* body = record.body;
        // A queued move on a disabled body is not carried out; FinishBodies discards it.
        if (!body->IsEnabled()) continue;
        if (record.hasMove) {
            // Box2D does not move static bodies by velocity, so this one jumps to the target.
            if (body->GetType() == b2_staticBody) {
                body->SetTransform(record.moveTarget, body->GetAngle());
                Reindex(body);
            } else {
                record.savedVelocity = body->GetLinearVelocity();
                // The velocity that covers the way in one step, so that the body meets contacts on
                // its path. A target 0.1 m away with dt 0.02 gives 5 m/s.
                body->SetLinearVelocity((1.0f / dt) * (record.moveTarget - body->GetPosition()));
                body->SetAwake(true);
            }
        }
        const std::uint32_t constraints = record.rigidbody->constraints_;
        if ((constraints & kFreezePosition) != 0 && body->GetType() == b2_dynamicBody) {
            // FinishBodies puts the frozen axes back to this place, since contacts can still push
            // the body during the step.
            record.frozenPosition = body->GetPosition();
            b2Vec2 velocity = body->GetLinearVelocity();
            if ((constraints & kFreezePositionX) != 0) velocity.x = 0.0f;
            if ((constraints & kFreezePositionY) != 0) velocity.y = 0.0f;
            body->SetLinearVelocity(velocity);
        }
    }
}

void PhysicsWorld2D::FinishBodies() {
    for (std::int32_t slot : rigidbodies_) {
        BodyRecord& record = bodyRecord(slot);
        b2Body* body = record.body;
        if (!body->IsEnabled()) {
            record.hasMove = false;
            continue;
        }
        if (record.hasMove) {
            record.hasMove = false;
            if (body->GetType() != b2_staticBody) {
                // Contacts or Box2D's speed limit may have stopped the body short, so it is set on
                // the target. Its earlier velocity returns, and the move leaves no momentum
                // behind.
                body->SetTransform(record.moveTarget, body->GetAngle());
                body->SetLinearVelocity(record.savedVelocity);
            }
        }
        const std::uint32_t constraints = record.rigidbody->constraints_;
        if ((constraints & kFreezePosition) != 0 && body->GetType() == b2_dynamicBody) {
            b2Vec2 position = body->GetPosition();
            b2Vec2 velocity = body->GetLinearVelocity();
            // Undoes what the solver did on this axis; the other axis keeps its result unless it
            // is frozen too.
            if ((constraints & kFreezePositionX) != 0) {
                position.x = record.frozenPosition.x;
                velocity.x = 0.0f;
            }
            if ((constraints & kFreezePositionY) != 0) {
                position.y = record.frozenPosition.y;
                velocity.y = 0.0f;
            }
            body->SetTransform(position, body->GetAngle());
            body->SetLinearVelocity(velocity);
        }
        // A sleeping body has not moved, so its transform needs no write.
        if (body->GetType() != b2_staticBody && body->IsAwake()) WriteBack(record);
    }
}

// Files the fixtures by the body's present type. Static ones go into the grid now, moving ones
// wait for RefreshMovingIndex.
void PhysicsWorld2D::Reindex(b2Body* body) {
    const bool still = body->GetType() == b2_staticBody;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
         fixture = fixture->GetNext()) {
        if (still) {
            staticCasts_.Insert(fixture);
        } else {
            staticCasts_.Remove(fixture);
        }
    }
    movingStale_ = true;
}

// Rebuilds on demand: however many changes set the flag, the next cast pays for one rebuild.
void PhysicsWorld2D::RefreshMovingIndex() {
    if (!movingStale_) return;
    movingCasts_.Clear();
    for (std::int32_t slot : rigidbodies_) {
        b2Body* body = bodyRecord(slot).body;
        if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext())
            movingCasts_.Add(fixture);
    }
    movingCasts_.Seal();
    movingStale_ = false;
}

void PhysicsWorld2D::WriteBack(BodyRecord& record) {
    const Vector2 position = ToUnits(record.body->GetPosition());
    const float angle = record.body->GetAngle() * Mathf::Rad2Deg;
    // Far finer than the tolerance for incoming moves: 1e-3 squared times 1e-4 is 1e-10, a
    // distance of 1e-5 units. Slow motion is thus written out, and a smaller drift adds up until
    // it passes the limit.
    const bool moved = (position - record.writtenPosition).sqrMagnitude() >
                       kPlacementTolerance * kPlacementTolerance * 1e-4f;
    const bool turned = std::abs(Mathf::DeltaAngle(record.writtenAngle, angle)) > 1e-5f;
    if (!moved && !turned) return;
    Transform& transform = record.rigidbody->transform();
    // The body's own node need not hear of this write, but the transform must be read fresh
    // again so that the next write by someone else is heard. Child nodes hear it as usual.
    const Node& node = nodes_[static_cast<std::size_t>(record.node)];
    // A node that is queued already needs no muting, since TransformChanged does not list it
    // twice.
    writingNode_ = node.queued ? -1 : record.node;
    if (moved) {
        // Physics owns x and y; the object's depth is kept as it is.
        const float z = transform.position().z;
        transform.SetPosition({position.x, position.y, z});
    }
    if (turned) transform.SetRotation(Quaternion::Euler(0.0f, 0.0f, angle));
    // Reset at once, or later writes by others to this transform would be ignored as echoes.
    writingNode_ = -1;
    transform.localToWorldMatrix();
    // The exchanged placement is what SyncBody compares with, so this write is not taken for a
    // move by someone else.
    record.writtenPosition = position;
    record.writtenAngle = angle;
}

void PhysicsWorld2D::Step(float dt) {
    // Also turns away NaN; PrepareBodies divides by dt.
    if (!(dt > 0.0f)) return;
    stepDelta_ = dt;
    // Transform writes made since the last step must reach the bodies before they are simulated.
    SyncTransforms();
    PrepareBodies(dt);
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    ++stepCount_;
    movingStale_ = true;
    // Runs before the events, so the transforms already hold the step's final placements when
    // messages go out.
    FinishBodies();
    CollectEvents();
    Dispatch();
}

}  // namespace engine
