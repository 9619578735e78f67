/*
 * Checks the Physics2D queries: line and ray casts, point, circle and box overlaps, contact lists
 * and layer names. Fixed scenes with hand-computed distances cover the rules on masks, triggers,
 * inactive objects and casts that start inside a collider. A large random scene is compared with a
 * brute-force calculation of the same answer. Queries work on the current state of the world, so
 * many tests never step; those that do need motion or contacts first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/util/Debug.h"
#include "engine/util/Random.h"
#include "tests/support/PhysicsEngineTest.h"

namespace engine {
namespace {

class QueryTest : public PhysicsEngineTest {};

// A row of tiles at x = 0, 58, 116 on layer 0, a trigger at x = 174 on layer 0, a tile on
// layer 5 at x = 232 and a tile on a deactivated object at x = 290. All centred on y = 0.
class CastTest : public QueryTest {
  protected:
    // The scene is built in the constructor, which GoogleTest runs before SetUp, so the base
    // fixture must have the engine ready by the end of its own constructor.
    CastTest() {
        for (int i = 0; i < 3; ++i)
            tiles[static_cast<std::size_t>(i)] = MakeBox(
                "Tile" + std::to_string(i), {58.0f * static_cast<float>(i), 0.0f}, {58.0f, 58.0f});
        trigger = MakeBox("Trigger", {174.0f, 0.0f}, {58.0f, 58.0f});
        trigger->SetIsTrigger(true);
        layered = MakeBox("Layered", {232.0f, 0.0f}, {58.0f, 58.0f});
        layered->gameObject().SetLayer(5);
        hidden = MakeBox("Hidden", {290.0f, 0.0f}, {58.0f, 58.0f});
        // Deactivated after creation, so its collider has been in the world and must have been
        // taken out again.
        hidden->gameObject().SetActive(false);
    }

    std::array<BoxCollider2D*, 3> tiles{};
    BoxCollider2D* trigger = nullptr;
    BoxCollider2D* layered = nullptr;
    BoxCollider2D* hidden = nullptr;
};

TEST_F(CastTest, LinecastCases) {
    struct Case {
        const char* what;
        Vector2 start;
        Vector2 end;
        int mask;
        bool hitTriggers;
        // When this is null the distance is not looked at.
        const char* expected;  // object name, or null for no hit
        float distance;
    };
    // Distances run from the start to the near edge, 29 units off a tile's centre. From x = -100,
    // Tile0 begins at -29, giving 71, and Layered at 203, giving 303. From x = 400, Trigger ends
    // at 203, giving 197, and Tile2 at 145, giving 255; mask 1 << 0 is what removes Layered from
    // their path. The deactivated case stops at 262, one unit short of Layered's edge at 261.
    const Case cases[] = {
        {"from the left, nearest of several",
         {-100.0f, 0.0f},
         {400.0f, 0.0f},
         -1,
         true,
         "Tile0",
         71.0f},
        {"start inside a tile: that tile is left out",
         {0.0f, 0.0f},
         {400.0f, 0.0f},
         -1,
         true,
         "Tile1",
         29.0f},
        {"zero length inside a tile", {58.0f, 0.0f}, {58.0f, 0.0f}, -1, true, nullptr, 0.0f},
        {"zero length in the open", {0.0f, 100.0f}, {0.0f, 100.0f}, -1, true, nullptr, 0.0f},
        {"triggers on", {400.0f, 0.0f}, {150.0f, 0.0f}, 1 << 0, true, "Trigger", 197.0f},
        {"triggers off", {400.0f, 0.0f}, {100.0f, 0.0f}, 1 << 0, false, "Tile2", 255.0f},
        {"layer mask picks layer 5",
         {-100.0f, 0.0f},
         {400.0f, 0.0f},
         1 << 5,
         true,
         "Layered",
         303.0f},
        {"deactivated object is not there",
         {400.0f, 0.0f},
         {262.0f, 0.0f},
         -1,
         true,
         nullptr,
         0.0f},
        {"missing everything", {-100.0f, 100.0f}, {400.0f, 100.0f}, -1, true, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This is a global switch, so every case sets it and none inherits the previous one's
        // value.
        Physics2D::SetQueriesHitTriggers(c.hitTriggers);
        const RaycastHit2D hit = Physics2D::Linecast(c.start, c.end, c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit);
            // The zero-length cases leave here, so the division by the cast's length below never
            // sees zero.
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 0.05f);
        EXPECT_NEAR(hit.fraction, c.distance / (c.end - c.start).magnitude(), 1e-4f);
        const Vector2 along = c.start + (c.end - c.start).normalized() * hit.distance;
        EXPECT_NEAR(hit.point.x, along.x, 0.01f);
        EXPECT_NEAR(hit.point.y, along.y, 0.01f);
        // The normal faces back along the cast: -1 for one going right, 1 for one going left.
        EXPECT_NEAR(hit.normal.x, c.end.x > c.start.x ? -1.0f : 1.0f, 1e-4f);
    }
}

TEST_F(CastTest, RaycastAllReturnsEveryColliderNearestFirst) {
    const std::vector<RaycastHit2D> hits =
        Physics2D::RaycastAll({-100.0f, 0.0f}, {1.0f, 0.0f}, 1000.0f, Physics2D::kAllLayers);
    std::vector<std::string> names;
    for (const RaycastHit2D& hit : hits)
        names.push_back(hit.collider->gameObject().name());
    // Triggers are reported like solid colliders, and Hidden is missing because its object is
    // inactive.
    EXPECT_EQ(names, (std::vector<std::string>{"Tile0", "Tile1", "Tile2", "Trigger", "Layered"}));
    std::array<RaycastHit2D, 2> buffer;
    // Five colliders lie on the ray but the buffer holds two, so the result is 2, and the nearest
    // two are the ones kept.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({-100.0f, 0.0f}, {1.0f, 0.0f}, buffer, 1000.0f), 2);
    EXPECT_EQ(buffer[1].collider, tiles[1]);
    // A zero direction gives no ray to follow, so nothing is hit, although the same start with a
    // real direction hits Tile0.
    EXPECT_FALSE(Physics2D::Raycast({-100.0f, 0.0f}, Vector2::zero));
    EXPECT_TRUE(Physics2D::Raycast({-100.0f, 0.0f}, {1.0f, 0.0f}));
}

TEST_F(CastTest, NonFiniteCastsAreRefusedAndLogged) {
    LogCapture log;
    EXPECT_FALSE(Physics2D::Linecast({std::nanf(""), 0.0f}, {10.0f, 0.0f}));
    // Start and direction would hit Tile0; the NaN distance alone makes this cast fail.
    EXPECT_FALSE(Physics2D::Raycast({-100.0f, 0.0f}, {1.0f, 0.0f}, std::nanf("")));
    EXPECT_EQ(Physics2D::OverlapCircle({0.0f, INFINITY}, 3.0f), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "Physics2D"), 3);
}

// Where a segment first enters an axis-aligned box, as a fraction; -1 when it misses or
// starts inside.
float EntryFraction(Vector2 from, Vector2 to, Vector2 centre, Vector2 half) {
    // The segment is clipped against the box one axis at a time, and what remains between enter
    // and leave lies inside on both. For x from -100 to 400 and a box of half width 29 at 0, enter
    // is 71 / 500 = 0.142 and leave is 129 / 500 = 0.258.
    float enter = 0.0f;
    float leave = 1.0f;
    bool inside = true;
    for (int axis = 0; axis < 2; ++axis) {
        const float origin = from[axis];
        const float step = to[axis] - origin;
        const float low = centre[axis] - half[axis];
        const float high = centre[axis] + half[axis];
        inside = inside && origin > low && origin < high;
        // A segment parallel to this axis cannot be divided by its step. It either lies outside
        // the slab and misses, or the axis sets no limit.
        if (step == 0.0f) {
            if (origin < low || origin > high) return -1.0f;
            continue;
        }
        float a = (low - origin) / step;
        float b = (high - origin) / step;
        // Travelling towards lower values reaches the high side first, so the two are put in order
        // of arrival.
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    // A start strictly inside on both axes is reported as a miss, because Linecast leaves out a
    // collider that contains the start.
    if (inside || enter > leave) return -1.0f;
    return enter;
}

TEST_F(QueryTest, CastsFindTheNearestBoxAmongManyStillAndMovingOnes) {
    // Boxes of mixed sizes, some static, some on kinematic bodies that moved, some turned
    // static by losing their body, all checked against a plain test of every box.
    Random random(11);
    // The seed is fixed, so each run builds the same boxes and casts and a failure can be
    // repeated.
    const auto uniform = [&](float low, float high) {
        return low + static_cast<float>(random.NextDouble()) * (high - low);
    };
    struct Placed {
        Collider2D* collider;
        Vector2 half;
    };
    // Half sizes are kept here since the comparison needs them. The bodies get no spin, so every
    // box stays axis-aligned, as EntryFraction requires.
    std::vector<Placed> boxes;
    std::vector<Rigidbody2D*> moving;
    for (int i = 0; i < 300; ++i) {
        const Vector2 at{uniform(-1000.0f, 1000.0f), uniform(-1000.0f, 1000.0f)};
        const Vector2 size{uniform(5.0f, 150.0f), uniform(5.0f, 150.0f)};
        if (i % 3 == 0) {
            Rigidbody2D* body = MakeBody("Moving", at, size, RigidbodyType2D::Kinematic);
            body->SetVelocity({uniform(-300.0f, 300.0f), uniform(-300.0f, 300.0f)});
            moving.push_back(body);
            boxes.push_back({body->GetComponent<BoxCollider2D>(), size * 0.5f});
        } else {
            boxes.push_back({MakeBox("Still", at, size), size * 0.5f});
        }
    }
    // Moves the kinematic boxes up to 150 units per axis from where they were added, so a search
    // structure that is not updated would give wrong hits.
    StepSeconds(0.5);
    for (std::size_t i = 0; i < moving.size(); i += 4)
        Object::DestroyImmediate(moving[i]);
    for (int cast = 0; cast < 2000; ++cast) {
        const Vector2 from{uniform(-1100.0f, 1100.0f), uniform(-1100.0f, 1100.0f)};
        const Vector2 to = from + Vector2(uniform(-400.0f, 400.0f), uniform(-400.0f, 400.0f));
        // Fractions end at 1, so 2 means that no box was hit.
        float best = 2.0f;
        for (const Placed& box : boxes) {
            const float fraction =
                EntryFraction(from, to, Vector2(box.collider->transform().position()), box.half);
            // Takes in misses at -1 by skipping them; a fraction of exactly 0 still counts as a
            // hit.
            if (fraction >= 0.0f) best = std::min(best, fraction);
        }
        const RaycastHit2D hit = Physics2D::Linecast(from, to, Physics2D::kAllLayers);
        SCOPED_TRACE(cast);
        if (best > 1.0f) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit.fraction, best, 1e-3f);
        }
    }
}

TEST_F(QueryTest, OverlapsTestTheExactShapes) {
    // Reaches 29 units each way. The box queries at x = -58 and beyond probe its left side at x =
    // -29.
    BoxCollider2D* box = MakeBox("Box", {0.0f, 0.0f}, {58.0f, 58.0f});
    auto* round = GameObject::Create("Round")->AddComponent<CircleCollider2D>();
    round->transform().SetPosition({200.0f, 0.0f, 0.0f});
    round->SetRadius(29.0f);
    // Near the circle's bounding-box corner but outside the disc.
    EXPECT_EQ(Physics2D::OverlapPoint({226.0f, 26.0f}), nullptr);
    // 22.4 units from the centre, inside the radius of 29. The point before it is 36.8 away.
    EXPECT_EQ(Physics2D::OverlapPoint({220.0f, 10.0f}), round);
    EXPECT_EQ(Physics2D::OverlapCircle({226.0f, 26.0f}, 5.0f), nullptr);
    // The gap between that point and the disc is 36.8 - 29 = 7.8, which a radius of 10 bridges and
    // one of 5 does not.
    EXPECT_EQ(Physics2D::OverlapCircle({226.0f, 26.0f}, 10.0f), round);
    // A box turned by 45 degrees reaches 41 units along the axes, a straight one 29.
    EXPECT_EQ(Physics2D::OverlapBox({-70.0f, 0.0f}, {58.0f, 58.0f}, 0.0f), nullptr);
    // The query box turned by 45 degrees reaches from -70 to about -28.99, just past the edge at
    // -29. Unturned it stops at -41.
    EXPECT_EQ(Physics2D::OverlapBox({-70.0f, 0.0f}, {58.0f, 58.0f}, 45.0f), box);
    EXPECT_EQ(Physics2D::OverlapBoxAll({100.0f, 0.0f}, {260.0f, 10.0f}, 0.0f).size(), 2u);
    // Within Box2D's polygon skin (0.58 units) but apart: no overlap; touching: overlap.
    EXPECT_EQ(Physics2D::OverlapBox({-58.9f, 0.0f}, {58.0f, 58.0f}, 0.0f), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({-58.0f, 0.0f}, {58.0f, 58.0f}, 0.0f), box);
    // The circle ends at x = 29.2, which leaves a gap of 0.2 to the box.
    EXPECT_EQ(Physics2D::OverlapCircle({29.4f, 0.0f}, 0.2f), nullptr);
    std::array<Collider2D*, 1> one{};
    // Two colliders overlap, as the call returning all of them showed, but the result is capped at
    // the single slot.
    EXPECT_EQ(Physics2D::OverlapBoxNonAlloc({100.0f, 0.0f}, {260.0f, 10.0f}, 0.0f, one), 1);
    EXPECT_NE(one[0], nullptr);
    EXPECT_TRUE(box->OverlapPoint({28.0f, 28.0f}));
    EXPECT_FALSE(box->OverlapPoint({30.0f, 0.0f}));
}

TEST_F(QueryTest, ConcavePolygonAndEdgeAreExact) {
    // An L: the notch at the top right is open.
    auto* shape = GameObject::Create("L")->AddComponent<PolygonCollider2D>();
    const std::array<Vector2, 6> outline{{{0.0f, 0.0f},
                                          {100.0f, 0.0f},
                                          {100.0f, 40.0f},
                                          {40.0f, 40.0f},
                                          {40.0f, 100.0f},
                                          {0.0f, 100.0f}}};
    shape->SetPoints(outline);
    EXPECT_EQ(Physics2D::OverlapPoint({20.0f, 80.0f}), shape);
    EXPECT_EQ(Physics2D::OverlapPoint({80.0f, 20.0f}), shape);
    // The notch point lies inside the outline's bounding box, so a collider filled in to its
    // convex hull or bounds could report it.
    EXPECT_EQ(Physics2D::OverlapPoint({80.0f, 80.0f}), nullptr);
    const RaycastHit2D down = Physics2D::Linecast({80.0f, 200.0f}, {80.0f, -50.0f});
    ASSERT_TRUE(down);
    // At x = 80 the top of the shape is the arm at y = 40, not the upright's 100.
    EXPECT_NEAR(down.point.y, 40.0f, 0.05f);
    // Starting inside one piece, the cast leaves the whole outline out.
    EXPECT_FALSE(Physics2D::Linecast({20.0f, 20.0f}, {20.0f, 90.0f}));

    auto* edge = GameObject::Create("Edge")->AddComponent<EdgeCollider2D>();
    const std::array<Vector2, 3> line{{{200.0f, 0.0f}, {300.0f, 0.0f}, {300.0f, 100.0f}}};
    edge->SetPoints(line);
    const RaycastHit2D hit = Physics2D::Linecast({250.0f, 50.0f}, {250.0f, -50.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, edge);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.5f);
    LogCapture log;
    const std::array<Vector2, 1> single{{{0.0f, 0.0f}}};
    edge->SetPoints(single);
    // One point makes no segment. The call is refused with an error and the three earlier points
    // stay in place.
    EXPECT_TRUE(log.Contains(LogType::Error, "EdgeCollider2D"));
    EXPECT_EQ(edge->points().size(), 3u);
}

TEST_F(QueryTest, GetContactsFiltersByLayerAndPointsTheNormalsAtTheCollider) {
    BoxCollider2D* floor = MakeBox("Floor", {0.0f, 0.0f}, {400.0f, 58.0f});
    // Its left side is at x = 29, exactly where the body's right side starts, so the body touches
    // wall and floor together.
    BoxCollider2D* wall = MakeBox("Wall", {58.0f, 58.0f}, {58.0f, 58.0f});
    wall->gameObject().SetLayer(3);
    Rigidbody2D* body = MakeBody("Body", {0.0f, 58.0f}, {58.0f, 58.0f});
    body->SetFreezeRotation(true);
    // The push to the right holds the body against the wall, and the frozen rotation keeps its
    // sides flat on both surfaces.
    body->SetVelocity({50.0f, 0.0f});
    StepSeconds(0.5);
    auto* mine = body->gameObject().GetComponent<BoxCollider2D>();
    std::array<ContactPoint2D, 8> points;
    ContactFilter2D all = ContactFilter2D::NoFilter();
    const int count = Physics2D::GetContacts(*mine, all, points);
    // Box2D gives at most two points per pair of boxes, so three or more can only come from both
    // neighbours.
    ASSERT_GE(count, 3);
    bool up = false;
    bool left = false;
    for (int i = 0; i < count; ++i) {
        up = up || (points[static_cast<std::size_t>(i)].normal.y > 0.99f &&
                    points[static_cast<std::size_t>(i)].collider == floor);
        left = left || (points[static_cast<std::size_t>(i)].normal.x < -0.99f &&
                        points[static_cast<std::size_t>(i)].collider == wall);
    }
    EXPECT_TRUE(up);
    EXPECT_TRUE(left);
    ContactFilter2D walls;
    walls.SetLayerMask(1 << 3);
    std::array<Collider2D*, 4> touching{};
    // This overload lists colliders and not points, so the wall counts once however many points it
    // shares with the body.
    EXPECT_EQ(Physics2D::GetContacts(*mine, walls, touching), 1);
    EXPECT_EQ(touching[0], wall);
    EXPECT_TRUE(mine->IsTouching(*floor));
    EXPECT_TRUE(mine->IsTouchingLayers(1 << 3));
}

TEST_F(QueryTest, LayerNamesAreTheGamesOwn) {
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
    LayerMask::SetLayerName(8, "Ground");
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "Ground");
    // Reading the name of a layer out of range gives an empty string, while naming one, as with 32
    // below, throws.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Unknown names add nothing to the mask, so only Ground's bit 8 is set.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Nothing"}), 1 << 8);
    EXPECT_THROW(LayerMask::SetLayerName(32, "Too far"), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace engine
