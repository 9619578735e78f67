#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/MessageReceivers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/detail/PhysicsWorld2D.h"

namespace engine {
namespace {

// The receivers of a message about a collider: the game components of its object and of the
// object carrying its body, disabled ones included. Taken as handles before any message
// runs, since a message may add or destroy components.
void CollectReceivers(const Collider2D& collider, std::vector<Handle<MonoBehaviour>>& out) {
    CollectBehaviours(collider.gameObject(), out);
    if (Rigidbody2D* body = collider.attachedRigidbody()) {
        if (&body->gameObject() != &collider.gameObject())
            CollectBehaviours(body->gameObject(), out);
    }
}

Vector2 VelocityOf(const Collider2D& collider) {
    Rigidbody2D* body = collider.attachedRigidbody();
    return body != nullptr ? body->velocity() : Vector2();
}

}  // namespace

void PhysicsWorld2D::CollectEvents() {
    foundContacts_.clear();
    for (b2Contact* contact = world_.GetContactList(); contact != nullptr;
         contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        const std::int32_t a = SlotOf(contact->GetFixtureA());
        const std::int32_t b = SlotOf(contact->GetFixtureB());
        if (a < 0 || b < 0 || a == b) continue;
        const bool trigger =
            contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        foundContacts_.push_back({Pair{std::min(a, b), std::max(a, b), trigger}, contact});
    }
    CollectStillTriggers();
    std::sort(foundContacts_.begin(), foundContacts_.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });

    events_.clear();
    eventContacts_.clear();
    std::vector<Pair>& next = found_;
    next.clear();
    std::size_t old = 0;
    const auto push = [&](EventKind kind, const Pair& pair, std::uint32_t begin,
                          std::uint32_t end) {
        events_.push_back({kind, pair, colliderRecord(pair.a).generation,
                           colliderRecord(pair.b).generation, begin, end, false});
    };
    for (std::size_t i = 0; i < foundContacts_.size();) {
        const Pair pair = foundContacts_[i].first;
        const auto begin = static_cast<std::uint32_t>(eventContacts_.size());
        // One pair of colliders may touch through several fixtures: all their points count.
        for (; i < foundContacts_.size() && !(pair < foundContacts_[i].first); ++i) {
            b2Contact* contact = foundContacts_[i].second;
            if (pair.trigger) continue;
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            const bool flipped = SlotOf(contact->GetFixtureA()) != pair.a;
            const Vector2 normal = flipped ? Vector2(-manifold.normal.x, -manifold.normal.y)
                                           : Vector2(manifold.normal.x, manifold.normal.y);
            for (int p = 0; p < contact->GetManifold()->pointCount; ++p) {
                eventContacts_.push_back({ToUnits(manifold.points[p]), normal,
                                          manifold.separations[p] * kUnitsPerMetre});
            }
        }
        const auto end = static_cast<std::uint32_t>(eventContacts_.size());
        while (old < touching_.size() && touching_[old] < pair) {
            push(EventKind::Exit, touching_[old], 0, 0);
            ++old;
        }
        const bool known = old < touching_.size() && !(pair < touching_[old]);
        if (known) ++old;
        push(known ? EventKind::Stay : EventKind::Enter, pair, begin, end);
        next.push_back(pair);
    }
    for (; old < touching_.size(); ++old)
        push(EventKind::Exit, touching_[old], 0, 0);
    touching_.swap(next);
}

namespace {

// Collects the shapes meeting one trigger fixture that Box2D does not pair with it: those on
// bodies that are not dynamic, where at least one side has a Rigidbody2D.
class StillTriggerQuery final : public b2QueryCallback {
  public:
    StillTriggerQuery(PhysicsWorld2D& world, b2Fixture* trigger, std::int32_t slot, bool hasBody,
                      std::vector<std::pair<std::int32_t, std::int32_t>>& out)
        : world_(world), trigger_(trigger), slot_(slot), hasBody_(hasBody), out_(out) {}

    bool ReportFixture(b2Fixture* fixture) override {
        const std::int32_t other = world_.SlotOf(fixture);
        if (other < 0 || other == slot_ || fixture->GetBody()->GetType() == b2_dynamicBody)
            return true;
        const PhysicsWorld2D::ColliderRecord& record = world_.colliderRecord(other);
        if (!record.live || !fixture->GetBody()->IsEnabled()) return true;
        if (!hasBody_ && (record.ownBody || world_.bodyAt(record.body).rigidbody == nullptr))
            return true;
        if (!world_.LayersMeet(slot_, other)) return true;
        const b2Shape* mine = trigger_->GetShape();
        const b2Shape* theirs = fixture->GetShape();
        for (int i = 0; i < mine->GetChildCount(); ++i) {
            for (int j = 0; j < theirs->GetChildCount(); ++j) {
                if (b2TestOverlap(mine, i, theirs, j, trigger_->GetBody()->GetTransform(),
                                  fixture->GetBody()->GetTransform())) {
                    out_.emplace_back(slot_, other);
                    return true;
                }
            }
        }
        return true;
    }

  private:
    PhysicsWorld2D& world_;
    b2Fixture* trigger_;
    std::int32_t slot_;
    bool hasBody_;
    std::vector<std::pair<std::int32_t, std::int32_t>>& out_;
};

}  // namespace

void PhysicsWorld2D::CollectStillTriggers() {
    std::vector<std::pair<std::int32_t, std::int32_t>> met;
    std::size_t kept = 0;
    for (const auto& [slot, generation] : triggers_) {
        ColliderRecord& record = colliderRecord(slot);
        if (!record.live || record.generation != generation) continue;
        if (!record.collider->isTrigger()) {
            record.listedAsTrigger = false;
            continue;
        }
        triggers_[kept++] = {slot, generation};
        if (record.body < 0) continue;
        b2Body* body = bodyRecord(record.body).body;
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
        const bool hasBody = !record.ownBody && bodyRecord(record.body).rigidbody != nullptr;
        for (b2Fixture* fixture : record.fixtures) {
            StillTriggerQuery query(*this, fixture, slot, hasBody, met);
            for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
                world_.QueryAABB(&query, fixture->GetAABB(child));
        }
    }
    triggers_.resize(kept);
    for (const auto& [a, b] : met)
        foundContacts_.push_back({Pair{std::min(a, b), std::max(a, b), true}, nullptr});
}

void PhysicsWorld2D::Dispatch() {
    // Messages run after Box2D's step, while its world is unlocked: what they change takes
    // effect at once. A pair one of them ended is skipped from then on.
    dispatching_ = true;
    for (dispatchIndex_ = 0; dispatchIndex_ < events_.size(); ++dispatchIndex_) {
        Event& event = events_[dispatchIndex_];
        if (event.done) continue;
        event.done = true;
        const ColliderRecord& a = colliderRecord(event.pair.a);
        const ColliderRecord& b = colliderRecord(event.pair.b);
        if (!a.live || !b.live || a.generation != event.generationA ||
            b.generation != event.generationB)
            continue;
        if (event.kind != EventKind::Exit &&
            !std::binary_search(touching_.begin(), touching_.end(), event.pair))
            continue;
        Deliver(event);
    }
    dispatching_ = false;
    events_.clear();
}

void PhysicsWorld2D::Deliver(const Event& event) {
    Handle<Collider2D> first(colliderRecord(event.pair.a).collider);
    Handle<Collider2D> second(colliderRecord(event.pair.b).collider);
    std::vector<Handle<MonoBehaviour>> receivers;
    for (int side = 0; side < 2; ++side) {
        Collider2D* self = (side == 0 ? first : second).Get();
        Collider2D* other = (side == 0 ? second : first).Get();
        if (self == nullptr || other == nullptr) return;
        receivers.clear();
        CollectReceivers(*self, receivers);
        if (event.pair.trigger) {
            for (const Handle<MonoBehaviour>& receiver : receivers) {
                MonoBehaviour* behaviour = receiver.Get();
                Collider2D* target = (side == 0 ? second : first).Get();
                if (behaviour == nullptr || target == nullptr) continue;
                Guarded(
                    [&] {
                        switch (event.kind) {
                            case EventKind::Enter:
                                behaviour->OnTriggerEnter2D(*target);
                                break;
                            case EventKind::Stay:
                                behaviour->OnTriggerStay2D(*target);
                                break;
                            case EventKind::Exit:
                                behaviour->OnTriggerExit2D(*target);
                                break;
                        }
                    },
                    "a trigger message");
            }
            continue;
        }
        Collision2D collision;
        collision.collider_ = other;
        collision.otherCollider_ = self;
        collision.relativeVelocity_ = VelocityOf(*other) - VelocityOf(*self);
        // Normals were stored from a towards b; the receiver sees them point at itself.
        const float towardsSelf = side == 0 ? -1.0f : 1.0f;
        for (std::uint32_t i = event.contactsBegin; i < event.contactsEnd; ++i) {
            const RawContact& raw = eventContacts_[i];
            ContactPoint2D point;
            point.point = raw.point;
            point.normal = raw.normal * towardsSelf;
            point.separation = raw.separation;
            point.relativeVelocity = collision.relativeVelocity_;
            point.collider = other;
            point.otherCollider = self;
            collision.contacts_.push_back(point);
        }
        for (const Handle<MonoBehaviour>& receiver : receivers) {
            MonoBehaviour* behaviour = receiver.Get();
            if (behaviour == nullptr || first.Get() == nullptr || second.Get() == nullptr) continue;
            Guarded(
                [&] {
                    switch (event.kind) {
                        case EventKind::Enter:
                            behaviour->OnCollisionEnter2D(collision);
                            break;
                        case EventKind::Stay:
                            behaviour->OnCollisionStay2D(collision);
                            break;
                        case EventKind::Exit:
                            behaviour->OnCollisionExit2D(collision);
                            break;
                    }
                },
                "a collision message");
        }
    }
}

void PhysicsWorld2D::SendExitsOf(std::int32_t slot) {
    // Exits already found by this step's messages go first, so none is lost with the collider.
    if (dispatching_) {
        for (std::size_t i = dispatchIndex_ + 1; i < events_.size(); ++i) {
            Event& event = events_[i];
            if (event.done || event.kind != EventKind::Exit) continue;
            if (event.pair.a != slot && event.pair.b != slot) continue;
            event.done = true;
            Deliver(event);
        }
    }
    std::vector<Event> ended;
    for (std::size_t i = 0; i < touching_.size();) {
        const Pair& pair = touching_[i];
        if (pair.a == slot || pair.b == slot) {
            ended.push_back({EventKind::Exit, pair, colliderRecord(pair.a).generation,
                             colliderRecord(pair.b).generation, 0, 0, true});
            touching_.erase(touching_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (const Event& event : ended) {
        const ColliderRecord& a = colliderRecord(event.pair.a);
        const ColliderRecord& b = colliderRecord(event.pair.b);
        if (a.live && b.live && a.generation == event.generationA &&
            b.generation == event.generationB)
            Deliver(event);
    }
}

bool PhysicsWorld2D::Touching(std::int32_t a, std::int32_t b) const {
    const Pair key{std::min(a, b), std::max(a, b), false};
    return std::binary_search(touching_.begin(), touching_.end(), key);
}

void PhysicsWorld2D::TouchingOf(std::int32_t slot, std::vector<std::int32_t>& out) const {
    for (const Pair& pair : touching_) {
        if (pair.a == slot) out.push_back(pair.b);
        if (pair.b == slot) out.push_back(pair.a);
    }
}

}  // namespace engine
