/*
 * Keeps the registered 3D bodies and colliders, moves the bodies each step and tells scripts when
 * trigger overlaps begin, last or end. Step integrates first, then FindPairs lists the current
 * meetings, which are compared with touching_, the sorted list from the step before, and Deliver
 * calls the scripts. RemoveCollider edits the same list between steps or from inside a script's
 * handler, so touching_ must be sorted and up to date before a message goes out.
 */
#include "engine/physics/detail/PhysicsWorld3D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/MessageReceivers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Scripts on the collider's own object come first, then those on its body's object; the test keeps
// a script from being listed twice when both are the same object.
void CollectReceivers(const Collider& collider, std::vector<Handle<MonoBehaviour>>& out) {
    CollectBehaviours(collider.gameObject(), out);
    if (Rigidbody* body = collider.attachedRigidbody()) {
        if (&body->gameObject() != &collider.gameObject())
            CollectBehaviours(body->gameObject(), out);
    }
}

}  // namespace

PhysicsWorld3D* PhysicsWorld3D::current_ = nullptr;

PhysicsWorld3D::PhysicsWorld3D() : gravity(kDefaultGravity) {
    current_ = this;
}

PhysicsWorld3D::~PhysicsWorld3D() {
    // Bodies and colliders may outlive the world; clearing the flag lets another world register
    // them.
    for (Rigidbody* body : bodies_)
        body->registered_ = false;
    for (Collider* collider : colliders_)
        collider->registered_ = false;
    // A world created later may already have taken this place and must keep it.
    if (current_ == this) current_ = nullptr;
}

void PhysicsWorld3D::AddBody(Rigidbody& body) {
    if (body.registered_) return;
    body.registered_ = true;
    bodies_.push_back(&body);
}

void PhysicsWorld3D::RemoveBody(Rigidbody& body) {
    // Besides ignoring repeated calls, this guarantees that the find below succeeds; erasing at
    // end() would be undefined.
    if (!body.registered_) return;
    body.registered_ = false;
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &body));
}

void PhysicsWorld3D::AddCollider(Collider& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    colliders_.push_back(&collider);
}

void PhysicsWorld3D::RemoveCollider(Collider& collider, bool sendExits) {
    if (!collider.registered_) return;
    collider.registered_ = false;
    colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &collider));
    // A pair it stood for lives on through another collider of the same side, if one still
    // overlaps; otherwise it ends here.
    std::vector<Pair> remaining;
    bool affected = false;
    // Most of the cost is in FindPairs, so a collider that takes part in no meeting leaves early.
    for (const Pair& pair : touching_)
        affected = affected || pair.repA == &collider || pair.repB == &collider;
    if (!affected) return;
    FindPairs(remaining, &collider);
    std::vector<Pair> ended;
    for (Pair& pair : touching_) {
        if (pair.repA != &collider && pair.repB != &collider) continue;
        // remaining is sorted by the two ids, so a binary search finds the same meeting under its
        // new representatives. Meetings found here that are not in touching_ are left for the next
        // Step to report as Enter.
        auto found = std::lower_bound(remaining.begin(), remaining.end(), pair);
        if (found != remaining.end() && !(pair < *found)) {
            pair.repA = found->repA;
            pair.repB = found->repB;
        } else {
            ended.push_back(pair);
            // Null marks the pair for the erase below; the copy in ended still has both pointers.
            pair.repA = nullptr;
        }
    }
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [](const Pair& pair) { return pair.repA == nullptr; }),
                    touching_.end());
    // The list is already corrected by now, so a handler that removes another collider works on a
    // consistent touching_.
    if (!sendExits) return;
    for (const Pair& pair : ended)
        Deliver(Kind::Exit, pair.repA, pair.repB);
}

void PhysicsWorld3D::FindPairs(std::vector<Pair>& out, const Collider* excluded) const {
    // What each collider is and belongs to is read once; the pairs are then plain tests.
    struct Side {
        Collider* collider;
        std::int64_t entity;
        bool hasBody;
    };
    std::vector<Side> sides;
    sides.reserve(colliders_.size());
    for (Collider* collider : colliders_) {
        if (collider == excluded) continue;
        const Rigidbody* body = collider->attachedRigidbody();
        sides.push_back({collider,
                         body != nullptr ? body->gameObject().GetInstanceID()
                                         : collider->gameObject().GetInstanceID(),
                         body != nullptr});
    }
    out.clear();
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const Side& x = sides[i];
        for (std::size_t j = i + 1; j < sides.size(); ++j) {
            const Side& y = sides[j];
            // A meeting needs a trigger on one side, a body on one side, and two sides.
            if (!x.collider->isTrigger() && !y.collider->isTrigger()) continue;
            if ((!x.hasBody && !y.hasBody) || x.entity == y.entity) continue;
            if (!x.collider->Overlaps(*y.collider)) continue;
            // The smaller id goes first, so ids 7 and 3 give (3, 7) whichever collider was
            // registered earlier, and one meeting keeps one key from step to step.
            out.push_back(x.entity < y.entity ? Pair{x.entity, y.entity, x.collider, y.collider}
                                              : Pair{y.entity, x.entity, y.collider, x.collider});
        }
    }
    // Several colliders of one side make one meeting; the first registered speaks for it.
    std::stable_sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Pair& p, const Pair& q) { return !(p < q) && !(q < p); }),
              out.end());
}

void PhysicsWorld3D::Step(float dt) {
    // Looping over a copy keeps the iteration valid if bodies_ changes while the bodies move.
    const std::vector<Rigidbody*> bodies = bodies_;
    for (Rigidbody* body : bodies)
        body->Integrate(dt, gravity);

    std::vector<Pair> found;
    FindPairs(found, nullptr);
    struct Event {
        Kind kind;
        Pair pair;
        // Handles are taken before any message goes out, because a handler may destroy a collider
        // that a later event names.
        Handle<Collider> a;
        Handle<Collider> b;
    };
    std::vector<Event> events;
    std::size_t old = 0;
    // Walks both sorted lists together. With (1,2) and (1,5) touching before and (1,5) and (2,3)
    // found now, it queues Exit for (1,2), Stay for (1,5) and Enter for (2,3).
    for (const Pair& pair : found) {
        while (old < touching_.size() && touching_[old] < pair) {
            events.push_back(
                {Kind::Exit, touching_[old], touching_[old].repA, touching_[old].repB});
            ++old;
        }
        const bool known = old < touching_.size() && !(pair < touching_[old]);
        if (known) ++old;
        events.push_back({known ? Kind::Stay : Kind::Enter, pair, pair.repA, pair.repB});
    }
    for (; old < touching_.size(); ++old)
        events.push_back({Kind::Exit, touching_[old], touching_[old].repA, touching_[old].repB});
    // Swapped in before delivery, so that RemoveCollider called from a handler sees this step's
    // meetings.
    touching_.swap(found);

    for (const Event& event : events) {
        // An earlier handler may have ended this meeting through RemoveCollider, so Enter and Stay
        // are dropped if the pair is gone. Exit pairs have already left touching_ and skip the
        // test.
        if (event.kind != Kind::Exit &&
            !std::binary_search(touching_.begin(), touching_.end(), event.pair))
            continue;
        Deliver(event.kind, event.a, event.b);
    }
}

// Runs twice with the roles swapped, so each side hears about the other. The message ends early if
// either collider is gone when a pass starts.
void PhysicsWorld3D::Deliver(Kind kind, Handle<Collider> a, Handle<Collider> b) {
    std::vector<Handle<MonoBehaviour>> receivers;
    for (int side = 0; side < 2; ++side) {
        Collider* self = (side == 0 ? a : b).Get();
        if (self == nullptr || (side == 0 ? b : a).Get() == nullptr) return;
        receivers.clear();
        CollectReceivers(*self, receivers);
        for (const Handle<MonoBehaviour>& receiver : receivers) {
            MonoBehaviour* behaviour = receiver.Get();
            // Looked up again for each receiver, since the previous one may have destroyed the
            // other collider or the next script.
            Collider* other = (side == 0 ? b : a).Get();
            if (behaviour == nullptr || other == nullptr) continue;
            Guarded(
                [&] {
                    switch (kind) {
                        case Kind::Enter:
                            behaviour->OnTriggerEnter(*other);
                            break;
                        case Kind::Stay:
                            behaviour->OnTriggerStay(*other);
                            break;
                        case Kind::Exit:
                            behaviour->OnTriggerExit(*other);
                            break;
                    }
                },
                "a trigger message");
        }
    }
}

}  // namespace engine
