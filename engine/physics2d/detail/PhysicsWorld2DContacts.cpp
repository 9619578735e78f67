/*
 * Turns the shapes touching after a physics step into enter, stay and exit messages for game
 * components. CollectEvents reduces Box2D's contacts, plus the trigger overlaps Box2D does not
 * pair, to sorted pairs of collider slots and compares them with touching_, the pairs of the
 * previous collection, to fill events_. Dispatch has to follow it: it walks events_ and hands them
 * to Deliver, which reads the points kept in eventContacts_. A message may call back into
 * SendExitsOf, which changes the same state, so Dispatch rechecks generations and touching_ before
 * it delivers.
 */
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
        // Without this check a body on the collider's own object would list the same components
        // twice, and each would get the message twice.
        if (&body->gameObject() != &collider.gameObject())
            CollectBehaviours(body->gameObject(), out);
    }
}

Vector2 VelocityOf(const Collider2D& collider) {
    Rigidbody2D* body = collider.attachedRigidbody();
    return body != nullptr ? body->velocity() : Vector2();
}

}  // namespace

// Finds what changed by walking two sorted lists side by side. With touching_ holding (1,2) and
// (3,4) and this step finding (1,2) and (2,5), the walk gives Stay for (1,2), Enter for (2,5) and,
// once the found pairs run out, Exit for (3,4).
void PhysicsWorld2D::CollectEvents() {
    foundContacts_.clear();
    for (b2Contact* contact = world_.GetContactList(); contact != nullptr;
         contact = contact->GetNext()) {
        if (!contact->IsTouching()) continue;
        const std::int32_t a = SlotOf(contact->GetFixtureA());
        const std::int32_t b = SlotOf(contact->GetFixtureB());
        // A negative slot names no collider record, and equal slots are two fixtures of one
        // collider, which does not meet itself.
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
            // Trigger pairs carry no points. Those added by CollectStillTriggers have a null
            // contact, so this skip must come before any use of it.
            if (pair.trigger) continue;
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            // Box2D's normal runs from fixture A to fixture B, but the pair is ordered by slot.
            // With A in slot 7 and B in slot 3 the pair is (3,7), and the normal is negated to run
            // from 3 to 7.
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
        // Neither pair sorts before the other here, so both name the same two slots. The trigger
        // check below relies on the ordering of Pair leaving trigger out.
        bool known = old < touching_.size() && !(pair < touching_[old]);
        if (known) {
            // A collider that became a trigger (or stopped being one) ends the old kind of
            // meeting and begins the new one.
            if (touching_[old].trigger != pair.trigger) {
                push(EventKind::Exit, touching_[old], 0, 0);
                known = false;
            }
            ++old;
        }
        push(known ? EventKind::Stay : EventKind::Enter, pair, begin, end);
        next.push_back(pair);
    }
    for (; old < touching_.size(); ++old)
        push(EventKind::Exit, touching_[old], 0, 0);
    // Dispatch checks Enter and Stay against the new pairs, so the swap must come before it. The
    // old vector's storage is reused at the next collection.
    touching_.swap(next);
}

void PhysicsWorld2D::CollectStillTriggers() {
    // Box2D pairs only shapes of which one has a dynamic body. A trigger still meets the
    // shapes of kinematic bodies, and a trigger on a kinematic body meets static shapes too;
    // two shapes that both stand still never meet.
    if (triggers_.empty()) return;
    RefreshMovingIndex();
    std::vector<std::pair<std::int32_t, std::int32_t>> met;
    // Tests two fixtures exactly, since the box queries only narrow the candidates. Dynamic bodies
    // are left out because Box2D's own contact list covers them. The same two slots may be added
    // again through another fixture or from the other trigger's side; CollectEvents folds such
    // repeats into one pair.
    const auto consider = [&](std::int32_t slot, b2Fixture* mine, b2Fixture* theirs) {
        const std::int32_t other = SlotOf(theirs);
        if (other < 0 || other == slot || theirs->GetBody()->GetType() == b2_dynamicBody) return;
        if (!colliderRecord(other).live || !theirs->GetBody()->IsEnabled()) return;
        if (!LayersMeet(slot, other)) return;
        const b2Shape* a = mine->GetShape();
        const b2Shape* b = theirs->GetShape();
        for (int i = 0; i < a->GetChildCount(); ++i) {
            for (int j = 0; j < b->GetChildCount(); ++j) {
                if (b2TestOverlap(a, i, b, j, mine->GetBody()->GetTransform(),
                                  theirs->GetBody()->GetTransform())) {
                    met.emplace_back(slot, other);
                    return;
                }
            }
        }
    };
    // Entries that stay are moved forward over the dropped ones and the resize cuts off the rest:
    // of five entries with the second stale, kept ends at 4.
    std::size_t kept = 0;
    for (const auto& entry : triggers_) {
        // Named copies, not structured bindings: the lambdas below capture them.
        const std::int32_t slot = entry.first;
        const std::uint32_t generation = entry.second;
        ColliderRecord& record = colliderRecord(slot);
        if (!record.live || record.generation != generation) continue;
        if (!record.collider->isTrigger()) {
            record.listedAsTrigger = false;
            continue;
        }
        triggers_[kept++] = {slot, generation};
        // A trigger skipped from here on stays listed, so it is looked at again next step, when it
        // may have a body or its body may be enabled.
        if (record.body < 0) continue;
        b2Body* body = bodyRecord(record.body).body;
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
        const bool moving = body->GetType() == b2_kinematicBody;
        for (b2Fixture* fixture : record.fixtures) {
            for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                const b2AABB& box = fixture->GetAABB(child);
                movingCasts_.Query(box, [&](b2Fixture* theirs, int) {
                    // The moving index can return the trigger's own body, whose colliders do not
                    // meet one another here. The static query needs no such test, since this body
                    // is kinematic there.
                    if (theirs->GetBody() != body) consider(slot, fixture, theirs);
                });
                if (moving)
                    staticCasts_.Query(box,
                                       [&](b2Fixture* theirs) { consider(slot, fixture, theirs); });
            }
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
    // The index is a member so that SendExitsOf, called from a message, knows which events are
    // still to come.
    for (dispatchIndex_ = 0; dispatchIndex_ < events_.size(); ++dispatchIndex_) {
        Event& event = events_[dispatchIndex_];
        if (event.done) continue;
        event.done = true;
        const ColliderRecord& a = colliderRecord(event.pair.a);
        const ColliderRecord& b = colliderRecord(event.pair.b);
        // A slot may have been freed and used again since the event was recorded; the generation
        // tells the new collider from the one that met.
        if (!a.live || !b.live || a.generation != event.generationA ||
            b.generation != event.generationB)
            continue;
        // SendExitsOf erases pairs from touching_, which cancels their waiting Enter and Stay. An
        // Exit skips this test because its pair was not carried over into the new touching_.
        if (event.kind != EventKind::Exit &&
            !std::binary_search(touching_.begin(), touching_.end(), event.pair))
            continue;
        Deliver(event);
    }
    dispatching_ = false;
    events_.clear();
}

// Sends the event to the receivers of a, then to those of b. Pointers are fetched again from their
// handles as messages run, since a message may destroy a collider or component; once either
// collider is gone, the remaining receivers hear nothing.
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
        // Velocities are read at delivery, not at collection. With other at (1,0) and self at
        // (3,0) the result is (-2,0).
        collision.relativeVelocity_ = VelocityOf(*other) - VelocityOf(*self);
        // Normals were stored from a towards b; the receiver sees them point at itself.
        const float towardsSelf = side == 0 ? -1.0f : 1.0f;
        // An Exit has an empty range, begin and end both 0, so its collision carries no points.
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
    // The pairs leave touching_ before their messages run, since a message may call this method
    // again: the nested call then neither finds the same pair nor changes the vector under this
    // loop.
    std::vector<Event> ended;
    for (std::size_t i = 0; i < touching_.size();) {
        const Pair& pair = touching_[i];
        if (pair.a == slot || pair.b == slot) {
            ended.push_back({EventKind::Exit, pair, colliderRecord(pair.a).generation,
                             colliderRecord(pair.b).generation, 0, 0, true});
            // The event already holds its own copy of the pair, which refers into touching_. The
            // next element moves to index i, so i stays, and the order needed by the binary
            // searches is kept.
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

// Accepts the slots in either order: 7 and 3 are looked up as (3,7). The false is no condition,
// since the ordering of Pair leaves trigger out, so trigger pairs are found too.
bool PhysicsWorld2D::Touching(std::int32_t a, std::int32_t b) const {
    const Pair key{std::min(a, b), std::max(a, b), false};
    return std::binary_search(touching_.begin(), touching_.end(), key);
}

// Appends without clearing out. The slot can stand in either half of a pair, so the sort order
// does not help and the whole list is scanned.
void PhysicsWorld2D::TouchingOf(std::int32_t slot, std::vector<std::int32_t>& out) const {
    for (const Pair& pair : touching_) {
        if (pair.a == slot) out.push_back(pair.b);
        if (pair.b == slot) out.push_back(pair.a);
    }
}

}  // namespace engine
