/*
 * Answers casts, overlaps and contact questions against the current PhysicsWorld2D and passes its
 * settings through. Casts and overlaps are checked and converted from world units to metres, then
 * QueryWorld applies pending transform writes, and a collector called by Box2D filters fixtures
 * through Accepts and gathers hits or colliders. Contact queries skip that sync and read the
 * contacts the world already holds. Without a current world, getters give defaults, setters do
 * nothing and queries come back empty. Overlaps also stamp the world's collider records, so even a
 * query writes shared state.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/detail/PhysicsWorld2D.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Casts shorter than this (world units) hit nothing; Box2D cannot cast a zero-length ray.
constexpr float kMinCastLength = 1e-4f;

// Return the world, with transform writes applied, or null without one.
PhysicsWorld2D* QueryWorld() {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    // Without this, an object moved by its transform since the last step would still be found at
    // its old place.
    if (world != nullptr) world->SyncTransforms();
    return world;
}

// Whether a query with the mask sees the fixture's collider.
// The record's layer follows the object's (the world hears of every layer change).
bool Accepts(PhysicsWorld2D& world, const b2Fixture* fixture, int layerMask) {
    const std::int32_t slot = world.SlotOf(fixture);
    // A fixture without a record has a negative slot, which must not reach colliderRecord.
    if (slot < 0) return false;
    const PhysicsWorld2D::ColliderRecord& record = world.colliderRecord(slot);
    // The layer must be checked before the shift below, since shifting by a negative count is
    // undefined.
    if (record.collider == nullptr || record.layer < 0) return false;
    // With the default mask ~(1 << 2), a record on layer 2 gives 0 here and is skipped, while
    // layer 0 gives 1 and passes. The unsigned arithmetic keeps layer 31 well defined too.
    if ((static_cast<unsigned>(layerMask) & (1u << record.layer)) == 0) return false;
    if (fixture->IsSensor() && !world.queriesHitTriggers) return false;
    return fixture->GetBody()->IsEnabled();
}

// Tests each fixture of the collider, so a point in one piece counts for the whole. Box2D's edge
// shapes hold no point, so a line of segments never contains a start.
bool ContainsPoint(PhysicsWorld2D& world, std::int32_t slot, b2Vec2 point) {
    for (const b2Fixture* fixture : world.colliderRecord(slot).fixtures) {
        if (fixture->TestPoint(point)) return true;
    }
    return false;
}

// The ends are in metres for Box2D, while the length stays in world units so that a hit's distance
// is just fraction times length.
struct Cast {
    b2Vec2 from;
    b2Vec2 to;
    float length = 0.0f;  // world units
};

// Turn a ray or line into a Box2D cast; false when it can hit nothing.
bool MakeCast(Vector2 start, Vector2 end, Cast& cast) {
    if (!IsFinite(start) || !IsFinite(end)) {
        Debug::LogError("Physics2D: refused a cast with a non-finite start or end");
        return false;
    }
    cast.length = (end - start).magnitude();
    // The negated comparison also turns away a NaN length, which a plain "less than" would let
    // through.
    if (!(cast.length >= kMinCastLength)) return false;
    cast.from = ToMetres(start);
    cast.to = ToMetres(end);
    return true;
}

// Reduces a ray to a line from origin to origin plus unit direction times reach, so the
// direction's own length does not matter: from (1, 1) along (0, 3) with distance 5 the cast ends
// at (1, 6). An infinite distance is accepted and cut to kMaxCastDistance; only NaN is refused. A
// zero direction finds nothing and logs nothing.
bool MakeRay(Vector2 origin, Vector2 direction, float distance, Cast& cast) {
    if (!IsFinite(direction) || std::isnan(distance)) {
        Debug::LogError("Physics2D: refused a cast with a non-finite direction or distance");
        return false;
    }
    const Vector2 unit = direction.normalized();
    if (unit == Vector2::zero) return false;
    const float reach = std::min(distance, Physics2D::kMaxCastDistance);
    return MakeCast(origin, origin + unit * reach, cast);
}

// Receives the fixtures a cast crosses, nearest first or all.
class CastCollector {
  public:
    // The world is held by reference and the cast by value. The all flag picks which result is
    // filled: hits when true, nearest when false.
    CastCollector(PhysicsWorld2D& world, const Cast& cast, int layerMask, bool all)
        : world_(world), cast_(cast), layerMask_(layerMask), all_(all) {}

    // The return value steers Box2D's ray: -1 ignores the fixture and leaves the ray as it was, a
    // fraction cuts the ray there, and 1 goes on at full length. Rejected fixtures must therefore
    // return -1 rather than their fraction, or a filtered-out collider would hide a wall behind
    // it.
    float operator()(b2Fixture* fixture, int, const b2RayCastOutput& output) {
        const float fraction = output.fraction;
        const b2Vec2 point = cast_.from + fraction * (cast_.to - cast_.from);
        const b2Vec2& normal = output.normal;
        if (!Accepts(world_, fixture, layerMask_)) return -1.0f;
        const PhysicsWorld2D::ColliderRecord& record =
            world_.colliderRecord(world_.SlotOf(fixture));
        // A collider holding the start is not hit from inside, through any of its pieces. A
        // one-piece collider that reports a hit was entered from outside: Box2D's shapes do
        // not report casts that start within them.
        if (record.fixtures.size() > 1 && ContainsPoint(world_, world_.SlotOf(fixture), cast_.from))
            return -1.0f;
        RaycastHit2D hit;
        hit.collider = record.collider;
        hit.point = ToUnits(point);
        hit.normal = {normal.x, normal.y};
        hit.fraction = fraction;
        // On a cast 200 units long, a fraction of 0.25 gives a distance of 50 units.
        hit.distance = fraction * cast_.length;
        if (!all_) {
            // Box2D clips the ray at each reported fraction, so the last report is the nearest.
            nearest = hit;
            return fraction;
        }
        // A collider of several pieces is hit once, at its nearest piece.
        for (RaycastHit2D& known : hits) {
            if (known.collider == hit.collider) {
                // Fixtures arrive in no order of distance, so a later piece may be the nearer one:
                // reports at 0.6 and then 0.3 for the same collider leave one hit at 0.3.
                if (fraction < known.fraction) known = hit;
                return 1.0f;
            }
        }
        hits.push_back(hit);
        return 1.0f;
    }

    RaycastHit2D nearest;
    std::vector<RaycastHit2D> hits;

  private:
    PhysicsWorld2D& world_;
    Cast cast_;
    int layerMask_;
    bool all_;
};

// Results are read from the collector after the cast, so RayCast has to work on this very object
// and not on a copy.
std::vector<RaycastHit2D> CastAll(const Cast& cast, int layerMask) {
    PhysicsWorld2D* world = QueryWorld();
    if (world == nullptr) return {};
    CastCollector collector(*world, cast, layerMask, true);
    world->RayCast(cast.from, cast.to, collector);
    // Box2D reports fixtures in the order of its tree, so the nearest-first order comes from this
    // sort alone. Being stable, it keeps hits at equal fractions in the order they were reported.
    std::stable_sort(
        collector.hits.begin(), collector.hits.end(),
        [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    // A member of a local object is not moved on return by itself; without std::move the vector
    // would be copied.
    return std::move(collector.hits);
}

RaycastHit2D CastNearest(const Cast& cast, int layerMask) {
    PhysicsWorld2D* world = QueryWorld();
    if (world == nullptr) return {};
    CastCollector collector(*world, cast, layerMask, false);
    world->RayCast(cast.from, cast.to, collector);
    // If nothing was accepted, this is still the default-constructed hit.
    return collector.nearest;
}

// The radius that belongs to the shape itself: a circle's, an edge's rounding. Box2D also
// rounds polygons by a skin for its solver, which queries leave out.
float OwnRadius(const b2Shape* shape) {
    switch (shape->GetType()) {
        case b2Shape::e_circle:
            return shape->m_radius;
        case b2Shape::e_edge:
            // An edge's radius includes the solver skin, so it is taken off to leave the rounding
            // alone; an edge with just the skin gives 0. The max keeps a smaller radius from
            // turning negative.
            return std::max(0.0f, shape->m_radius - b2_polygonRadius);
        default:
            return 0.0f;
    }
}

// Measures the gap between the bare shapes, a circle counting as its centre, and compares it with
// the sum of their own radii. A circle of radius 0.5 m whose centre lies 0.4 m from a box face
// overlaps it, since 0.4 <= 0.5 + 0. The small epsilon term lets shapes that just touch pass
// despite rounding.
bool ShapesOverlap(const b2Shape* a, int childA, const b2Transform& frameA, const b2Shape* b,
                   int childB, const b2Transform& frameB) {
    b2DistanceInput input;
    input.proxyA.Set(a, childA);
    input.proxyB.Set(b, childB);
    input.transformA = frameA;
    input.transformB = frameB;
    // With radii on, Box2D would also subtract the polygon skin, and shapes slightly apart would
    // count as overlapping.
    input.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a starting guess, so the count must be 0 on a first call; the
    // other fields are then not read.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance <= OwnRadius(a) + OwnRadius(b) + 10.0f * b2_epsilon;
}

// Collect the colliders whose shapes overlap the query shape (or hold the point).
class OverlapCollector final : public b2QueryCallback {
  public:
    // A null shape selects the point test, and the point is unused otherwise. Each collector takes
    // its own stamp, so marks left in the records by earlier queries need no clearing.
    OverlapCollector(PhysicsWorld2D& world, const b2Shape* shape, b2Transform frame, b2Vec2 point,
                     int layerMask, std::size_t limit)
        : world_(world),
          shape_(shape),
          frame_(frame),
          point_(point),
          layerMask_(layerMask),
          limit_(limit),
          stamp_(world.NextQueryStamp()) {}

    bool ReportFixture(b2Fixture* fixture) override {
        if (!Accepts(world_, fixture, layerMask_)) return true;
        PhysicsWorld2D::ColliderRecord& record = world_.colliderRecord(world_.SlotOf(fixture));
        // A collider may own several fixtures; once one of them has overlapped, the rest are
        // skipped so that it is listed once.
        if (record.queryStamp == stamp_) return true;
        bool overlaps = false;
        if (shape_ == nullptr) {
            overlaps = fixture->TestPoint(point_);
        } else {
            const b2Shape* other = fixture->GetShape();
            // The query shape is a circle or a box, which have a single child, hence index 0. The
            // other shape may have several children, and the first that overlaps settles it.
            for (int child = 0; child < other->GetChildCount() && !overlaps; ++child)
                overlaps = ShapesOverlap(shape_, 0, frame_, other, child,
                                         fixture->GetBody()->GetTransform());
        }
        if (!overlaps) return true;
        // The stamp is set only after a real overlap. Setting it earlier would let a piece that
        // misses hide another piece of the same collider that does overlap.
        record.queryStamp = stamp_;
        found.push_back(record.collider);
        // Returning false ends the Box2D query, so a limit of 1 stops at the first collider found.
        return found.size() < limit_;
    }

    std::vector<Collider2D*> found;

  private:
    PhysicsWorld2D& world_;
    const b2Shape* shape_;
    b2Transform frame_;
    b2Vec2 point_;
    int layerMask_;
    std::size_t limit_;
    std::uint32_t stamp_;
};

// Runs in two stages: Box2D's tree proposes fixtures whose bounds meet the box, then the collector
// tests the exact shapes. Results follow the tree's order, not distance.
std::vector<Collider2D*> Overlap(const b2Shape* shape, b2Transform frame, b2Vec2 point,
                                 int layerMask, std::size_t limit) {
    PhysicsWorld2D* world = QueryWorld();
    // A limit of 0 has to be caught here, because the collector compares with the limit only after
    // adding a collider and would return one.
    if (world == nullptr || limit == 0) return {};
    b2AABB box;
    if (shape != nullptr) {
        shape->ComputeAABB(&box, frame, 0);
    } else {
        // The margin merely widens the search for candidates; TestPoint still decides with the
        // exact point.
        const b2Vec2 margin(b2_linearSlop, b2_linearSlop);
        box.lowerBound = point - margin;
        box.upperBound = point + margin;
    }
    OverlapCollector collector(*world, shape, frame, point, layerMask, limit);
    world->world().QueryAABB(&collector, box);
    return std::move(collector.found);
}

std::vector<Collider2D*> OverlapPointShape(Vector2 point, int layerMask, std::size_t limit) {
    if (!IsFinite(point)) {
        Debug::LogError("Physics2D: refused an overlap at a non-finite point");
        return {};
    }
    b2Transform frame;
    frame.SetIdentity();
    return Overlap(nullptr, frame, ToMetres(point), layerMask, limit);
}

// A zero or negative radius is treated as a point query instead of building a degenerate circle.
std::vector<Collider2D*> OverlapCircleShape(Vector2 point, float radius, int layerMask,
                                            std::size_t limit) {
    if (!IsFinite(point) || !std::isfinite(radius)) {
        Debug::LogError("Physics2D: refused a circle overlap with non-finite values");
        return {};
    }
    if (radius <= 0.0f) return OverlapPointShape(point, layerMask, limit);
    b2CircleShape circle;
    circle.m_radius = radius * kMetresPerUnit;
    b2Transform frame(ToMetres(point), b2Rot(0.0f));
    return Overlap(&circle, frame, {}, layerMask, limit);
}

std::vector<Collider2D*> OverlapBoxShape(Vector2 point, Vector2 size, float angle, int layerMask,
                                         std::size_t limit) {
    if (!IsFinite(point) || !IsFinite(size) || !std::isfinite(angle)) {
        Debug::LogError("Physics2D: refused a box overlap with non-finite values");
        return {};
    }
    // The absolute value makes a size of (-2, 4) the same box as (2, 4), with half extents of 1
    // and 2 units before conversion to metres.
    const b2Vec2 half(std::abs(size.x) * 0.5f * kMetresPerUnit,
                      std::abs(size.y) * 0.5f * kMetresPerUnit);
    // If either half extent is below Box2D's slop, no polygon is built and the box's centre is
    // tested as a point, even when the other side is long.
    if (half.x < b2_linearSlop || half.y < b2_linearSlop)
        return OverlapPointShape(point, layerMask, limit);
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    b2Transform frame(ToMetres(point), b2Rot(angle * Mathf::Deg2Rad));
    return Overlap(&box, frame, {}, layerMask, limit);
}

// Copies as many as fit and leaves the remaining entries of results untouched, so callers must
// read only the returned count.
int CopyInto(const std::vector<Collider2D*>& found, std::span<Collider2D*> results) {
    const std::size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return static_cast<int>(count);
}

Collider2D* First(const std::vector<Collider2D*>& found) {
    return found.empty() ? nullptr : found.front();
}

// Converting -1 gives the largest size_t, a limit the found list cannot reach.
constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);

}  // namespace

// ---- settings ----

Vector2 Physics2D::gravity() {
    const PhysicsWorld2D* world = PhysicsWorld2D::Current();
    // Gravity is stored in the world, so this default is also what a caller reads back after
    // SetGravity was called with no world.
    return world != nullptr ? world->gravity() : Vector2(0.0f, kDefaultGravityY);
}

void Physics2D::SetGravity(Vector2 gravity) {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->SetGravity(gravity);
}

bool Physics2D::queriesHitTriggers() {
    const PhysicsWorld2D* world = PhysicsWorld2D::Current();
    return world == nullptr || world->queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->queriesHitTriggers = hit;
}

namespace {

// Guards both the 32-entry matrix and the shifts by layer, which are undefined from 32 up. Callers
// check before looking for a world, so a bad layer throws even when there is none.
void CheckLayer(int layer) {
    if (layer < 0 || layer >= 32)
        throw ArgumentOutOfRangeException("Layer " + std::to_string(layer) + " is outside 0 to 31");
}

}  // namespace

// Copies the whole matrix, edits two bits and hands it back in one call. Ignoring layers 3 and 5
// clears bit 5 of row 3 and bit 3 of row 5; passing false sets both again. The two edits fall on
// the same bit when the layers are equal.
void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr) return;
    std::array<std::uint32_t, 32> rows;
    for (int layer = 0; layer < 32; ++layer)
        rows[static_cast<std::size_t>(layer)] = world->collisionMask(layer);
    const auto set = [&](int row, int column) {
        std::uint32_t& bits = rows[static_cast<std::size_t>(row)];
        bits = ignore ? bits & ~(1u << column) : bits | (1u << column);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    world->SetCollisionMatrix(rows);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    const PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr) return false;
    // One cleared bit is enough, since a pair collides only if both rows allow it: with bit 5 set
    // in row 3 but bit 3 clear in row 5, the pair counts as ignored.
    return (world->collisionMask(layerA) & (1u << layerB)) == 0 ||
           (world->collisionMask(layerB) & (1u << layerA)) == 0;
}

int Physics2D::GetLayerCollisionMask(int layer) {
    CheckLayer(layer);
    const PhysicsWorld2D* world = PhysicsWorld2D::Current();
    // This is the layer's own row, so another layer's row may still rule out a pair it allows.
    // Without a world, -1 has every bit set.
    return world != nullptr ? static_cast<int>(world->collisionMask(layer)) : -1;
}

void Physics2D::SetLayerCollisionMatrix(const std::array<std::uint32_t, 32>& rows) {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->SetCollisionMatrix(rows);
}

// ---- casts ----

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    Cast cast;
    return MakeCast(start, end, cast) ? CastNearest(cast, layerMask) : RaycastHit2D{};
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    Cast cast;
    return MakeRay(origin, direction, distance, cast) ? CastNearest(cast, layerMask)
                                                      : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
    Cast cast;
    return MakeRay(origin, direction, distance, cast) ? CastAll(cast, layerMask)
                                                      : std::vector<RaycastHit2D>{};
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
    Cast cast;
    return MakeCast(start, end, cast) ? CastAll(cast, layerMask) : std::vector<RaycastHit2D>{};
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance, int layerMask) {
    // All hits are gathered and sorted before the copy, so a short results span loses the farthest
    // ones. With three hits and room for two, the two nearest are written.
    const std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
    const std::size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

// ---- overlaps ----

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    // With a limit of 1 this returns whichever collider the tree reports first, which need not be
    // the nearest or topmost.
    return First(OverlapPointShape(point, layerMask, 1));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return OverlapPointShape(point, layerMask, kUnlimited);
}

int Physics2D::OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> results, int layerMask) {
    // Using the span's size as the limit stops the search once it is full; an empty span gives 0
    // without searching.
    return CopyInto(OverlapPointShape(point, layerMask, results.size()), results);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    return First(OverlapCircleShape(point, radius, layerMask, 1));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    return OverlapCircleShape(point, radius, layerMask, kUnlimited);
}

int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                     int layerMask) {
    return CopyInto(OverlapCircleShape(point, radius, layerMask, results.size()), results);
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
    return First(OverlapBoxShape(point, size, angle, layerMask, 1));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int layerMask) {
    return OverlapBoxShape(point, size, angle, layerMask, kUnlimited);
}

int Physics2D::OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle,
                                  std::span<Collider2D*> results, int layerMask) {
    return CopyInto(OverlapBoxShape(point, size, angle, layerMask, results.size()), results);
}

// ---- contacts ----

namespace {

// Call visit(point, otherCollider) for each touching contact of the collider that passes the
// filter; the point's normal points towards the collider.
template <class Visit>
void ForEachContact(const Collider2D& collider, const ContactFilter2D& filter, Visit&& visit) {
    // Transforms are not synced here, because moving a body does not update its touching contacts
    // until the world steps.
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr) return;
    const PhysicsWorld2D::ColliderRecord* record = world->RecordOf(collider);
    if (record == nullptr) return;
    for (b2Fixture* fixture : record->fixtures) {
        // Box2D lists contacts per body, so the list also holds those of other fixtures on the
        // same body; the comparisons with fixture below sort them out.
        for (b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge != nullptr;
             edge = edge->next) {
            b2Contact* contact = edge->contact;
            // A contact exists as soon as two bounding boxes meet, so its presence alone does not
            // mean that the shapes touch.
            if (!contact->IsTouching()) continue;
            const bool mineIsA = contact->GetFixtureA() == fixture;
            if (!mineIsA && contact->GetFixtureB() != fixture) continue;
            b2Fixture* otherFixture = mineIsA ? contact->GetFixtureB() : contact->GetFixtureA();
            Collider2D* other = world->ColliderOf(otherFixture);
            if (other == nullptr || other == &collider) continue;
            if (!filter.useTriggers && (fixture->IsSensor() || otherFixture->IsSensor())) continue;
            if (filter.useLayerMask && (static_cast<unsigned>(filter.layerMask) &
                                        (1u << other->gameObject().layer())) == 0)
                continue;
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            // Box2D's normal points from fixture A to fixture B. If this collider is A it must be
            // flipped: a floor as A under a box as B has the normal (0, 1), and the floor's own
            // query gets (0, -1).
            const float towardsMe = mineIsA ? -1.0f : 1.0f;
            const int count = std::max(1, contact->GetManifold()->pointCount);
            for (int p = 0; p < count; ++p) {
                ContactPoint2D point;
                point.point = ToUnits(manifold.points[p]);
                point.normal = Vector2(manifold.normal.x, manifold.normal.y) * towardsMe;
                point.separation = manifold.separations[p] * kUnitsPerMetre;
                point.collider = other;
                point.otherCollider = const_cast<Collider2D*>(&collider);
                // The other body's velocity minus this one's: if the other falls at 3 units per
                // second while this one rests, the result is (0, -3).
                point.relativeVelocity = ToUnits(otherFixture->GetBody()->GetLinearVelocity() -
                                                 fixture->GetBody()->GetLinearVelocity());
                // A false from visit ends the whole walk, including the collider's remaining
                // fixtures.
                if (!visit(point)) return;
            }
        }
    }
}

}  // namespace

int Physics2D::GetContacts(const Collider2D& collider, const ContactFilter2D& filter,
                           std::span<ContactPoint2D> results) {
    std::size_t count = 0;
    // The callback writes before it compares the count with the size, so an empty span must be
    // turned away first.
    if (results.empty()) return 0;
    ForEachContact(collider, filter, [&](const ContactPoint2D& point) {
        results[count++] = point;
        return count < results.size();
    });
    return static_cast<int>(count);
}

int Physics2D::GetContacts(const Collider2D& collider, const ContactFilter2D& filter,
                           std::span<Collider2D*> results) {
    std::size_t count = 0;
    if (results.empty()) return 0;
    ForEachContact(collider, filter, [&](const ContactPoint2D& point) {
        // A contact can have two points and a collider several fixtures, so the same neighbour may
        // be visited repeatedly. Only the filled part of results is searched; a box resting on a
        // floor with two points writes the floor once.
        if (std::find(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(count),
                      point.collider) == results.begin() + static_cast<std::ptrdiff_t>(count))
            results[count++] = point.collider;
        return count < results.size();
    });
    return static_cast<int>(count);
}

}  // namespace engine
