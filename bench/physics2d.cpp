// 2D physics through our layer against bare Box2D holding the same bodies: one fixed step of a
// level-sized scene, and short line casts among its tiles.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DDriver.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/detail/PhysicsWorld2D.h"
#include "engine/testing/HeadlessRuntime.h"
#include "engine/util/Random.h"

namespace {

using namespace engine;

// World units per tile. The bare scene divides lengths by this, which makes a tile one Box2D unit;
// the layer scene is given world units.
constexpr float kTile = 58.0f;
constexpr int kGrid = 60;  // 60 x 60 static tiles, one tile apart
constexpr int kBlocks = 200;
constexpr int kPlayers = 4;
constexpr int kTriggers = 50;
constexpr int kCasts = 10000;
constexpr float kStep = 0.02f;
// Game bodies fall by their gravity scales under the default 9.81 units/s^2: a player about
// 3,000 units/s^2, enough for a 3.5-tile jump that is over in three quarters of a second.
constexpr float kPlayerGravityScale = 306.0f;

// Where the scene's pieces stand, in world units; both variants build from it.
struct Layout {
    std::vector<Vector2> tiles;
    std::vector<Vector2> blocks;
    std::vector<Vector2> players;
    std::vector<Vector2> triggers;
};

// Uses no random numbers, so both scenes get identical positions in the same order.
Layout MakeLayout() {
    Layout layout;
    // Tile centres lie two tiles, 116 units, apart, which leaves a free row and column between
    // neighbours. The last one is at 59 * 116 = 6844.
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column)
            layout.tiles.push_back({column * 2.0f * kTile, row * 2.0f * kTile});
    }
    // Blocks ride in the free rows between the tile rows; players and triggers stand on tiles.
    for (int i = 0; i < kBlocks; ++i)
        layout.blocks.push_back({(i % 20) * 6.0f * kTile, (i / 20) * 6.0f * kTile + kTile});
    // Players start at x = 10, 18, 26 and 34 tiles and y = 61 tiles, right above tiles of row 30.
    // Being 0.8 tiles high, they begin a tenth of a tile clear of them.
    for (int i = 0; i < kPlayers; ++i)
        layout.players.push_back({(10.0f + i * 8.0f) * kTile, 60.0f * kTile + kTile});
    // Ten triggers to a line: i = 23 stands at x = 36 tiles, y = 49 tiles.
    for (int i = 0; i < kTriggers; ++i)
        layout.triggers.push_back({(i % 10) * 12.0f * kTile, (i / 10) * 24.0f * kTile + kTile});
    return layout;
}

// Blocks turn back every 50 steps so the scene stays in place however long the run.
b2Vec2 BlockVelocity(int step) {
    // The division is in whole numbers: steps 0 to 49 go right and 50 to 99 go left. At 0.02 s a
    // step, that is 1.5 tiles out in one second and the same way back.
    return {(step / 50) % 2 == 0 ? 1.5f : -1.5f, 0.0f};
}

struct BareScene {
    // Gravity is a length per second squared, so it is scaled down as well: 9.81 / 58 is about
    // 0.169, and a player's scale of 306 makes it about 51.8 tiles/s^2.
    BareScene() : world(b2Vec2(0.0f, Physics2D::kDefaultGravityY / kTile)) {
        const Layout layout = MakeLayout();
        // Takes its position in world units but half in tiles. It is a half-extent, as SetAsBox
        // expects, so 0.5 makes a full tile.
        const auto add = [&](Vector2 at, b2BodyType type, float half, bool sensor) {
            b2BodyDef def;
            def.type = type;
            def.position = {at.x / kTile, at.y / kTile};
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(half, half);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1.0f;
            fixture.isSensor = sensor;
            // Box2D clones the shape and copies the definition, so both locals may go when the
            // lambda returns. The body belongs to the world.
            body->CreateFixture(&fixture);
            return body;
        };
        for (Vector2 at : layout.tiles)
            add(at, b2_staticBody, 0.5f, false);
        for (Vector2 at : layout.blocks)
            blocks.push_back(add(at, b2_kinematicBody, 0.5f, false));
        for (Vector2 at : layout.players) {
            b2Body* player = add(at, b2_dynamicBody, 0.4f, false);
            player->SetFixedRotation(true);
            player->SetGravityScale(kPlayerGravityScale);
        }
        for (Vector2 at : layout.triggers)
            add(at, b2_staticBody, 0.5f, true);
    }

    // Owns the bodies that blocks points to, so those pointers are good only as long as the world
    // is.
    b2World world;
    std::vector<b2Body*> blocks;
};

struct LayerScene {
    // The driver takes the engine's runtime, so engine has to stay declared before physics:
    // members are built in declaration order and destroyed in reverse.
    LayerScene() : engine(kStep), physics(engine.runtime()) {
        const Layout layout = MakeLayout();
        const auto add = [&](Vector2 at) {
            GameObject* object = GameObject::Create("Piece");
            object->transform().SetPosition({at.x, at.y, 0.0f});
            return object;
        };
        // Tiles get a collider and no Rigidbody2D, the counterpart of the static bodies in the
        // bare scene.
        for (Vector2 at : layout.tiles)
            add(at)->AddComponent<BoxCollider2D>()->SetSize({kTile, kTile});
        for (Vector2 at : layout.blocks) {
            GameObject* object = add(at);
            auto* body = object->AddComponent<Rigidbody2D>();
            body->SetBodyType(RigidbodyType2D::Kinematic);
            object->AddComponent<BoxCollider2D>()->SetSize({kTile, kTile});
            // Kept so that the step benchmarks can set the velocity without looking the component
            // up each time.
            blocks.push_back(body);
        }
        for (Vector2 at : layout.players) {
            GameObject* object = add(at);
            auto* body = object->AddComponent<Rigidbody2D>();
            body->SetFreezeRotation(true);
            body->SetGravityScale(kPlayerGravityScale);
            // SetSize takes the full size, so 0.8 tiles here matches the half-extent of 0.4 in the
            // bare scene.
            object->AddComponent<BoxCollider2D>()->SetSize({0.8f * kTile, 0.8f * kTile});
        }
        for (Vector2 at : layout.triggers) {
            auto* box = add(at)->AddComponent<BoxCollider2D>();
            box->SetSize({kTile, kTile});
            box->SetIsTrigger(true);
        }
    }

    HeadlessRuntime engine;
    Physics2DDriver physics;
    std::vector<Rigidbody2D*> blocks;
};

void BM_BareBox2DStep(benchmark::State& state) {
    BareScene scene;
    int step = 0;
    for (auto _ : state) {
        // The counter runs across iterations, because the blocks' turning depends on the total
        // number of steps. Setting the velocities is part of the timed work in all three step
        // benchmarks.
        const b2Vec2 velocity = BlockVelocity(step++);
        for (b2Body* block : scene.blocks)
            block->SetLinearVelocity(velocity);
        // 8 velocity and 3 position iterations; BM_LayerWorldBox2DOnly passes the same numbers.
        scene.world.Step(kStep, 8, 3);
    }
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

void BM_LayerStep(benchmark::State& state) {
    LayerScene scene;
    int step = 0;
    for (auto _ : state) {
        // BlockVelocity answers in tiles per second, while the layer is given world units: 1.5
        // becomes 87 units/s.
        const b2Vec2 velocity = BlockVelocity(step++);
        for (Rigidbody2D* block : scene.blocks)
            block->SetVelocity({velocity.x * kTile, velocity.y * kTile});
        scene.physics.world().Step(kStep);
    }
}
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond);

void BM_LayerWorldBox2DOnly(benchmark::State& state) {
    LayerScene scene;
    int step = 0;
    for (auto _ : state) {
        const b2Vec2 velocity = BlockVelocity(step++);
        for (Rigidbody2D* block : scene.blocks)
            block->SetVelocity({velocity.x * kTile, velocity.y * kTile});
        // Steps the b2World inside the layer directly, past the layer's own Step. Compared with
        // BM_LayerStep, this shows how much of the time is spent outside Box2D.
        scene.physics.world().world().Step(kStep, 8, 3);
    }
}
BENCHMARK(BM_LayerWorldBox2DOnly)->Unit(benchmark::kMicrosecond);

// Casts of three tiles from random points of the grid in random directions.
struct CastSet {
    CastSet() {
        // The fixed seed gives both cast benchmarks the same set. It is built before their loops,
        // so the sines and cosines are not timed.
        Random random(7);
        for (int i = 0; i < kCasts; ++i) {
            // The grid's full width, 60 * 116 = 6960 units. A cast that starts near the edge may
            // end outside it.
            const float span = kGrid * 2.0f * kTile;
            const Vector2 from{static_cast<float>(random.NextDouble()) * span,
                               static_cast<float>(random.NextDouble()) * span};
            const float angle = static_cast<float>(random.NextDouble()) * 6.2831853f;
            starts.push_back(from);
            ends.push_back(from + Vector2(std::cos(angle), std::sin(angle)) * (3.0f * kTile));
        }
    }
    std::vector<Vector2> starts;
    std::vector<Vector2> ends;
};

class NearestHit final : public b2RayCastCallback {
  public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        hit = fixture;
        // Returning the fraction cuts the ray off at this hit, so only nearer fixtures can be
        // reported afterwards and the last one stored is the nearest. After a hit at 0.7, one at
        // 0.3 replaces it; in the other order, the one at 0.7 is not reported.
        return fraction;
    }
    b2Fixture* hit = nullptr;
};

void BM_BareBox2DLinecast(benchmark::State& state) {
    BareScene scene;
    const CastSet casts;
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kCasts; ++i) {
            // Needs to be new for each cast: hit is only ever set, so a reused callback would
            // count an earlier hit again on a miss.
            NearestHit callback;
            const Vector2 from = casts.starts[static_cast<std::size_t>(i)];
            const Vector2 to = casts.ends[static_cast<std::size_t>(i)];
            // The casts are in world units and this world is in tiles, so both ends are divided: a
            // cast of 174 units becomes 3.
            scene.world.RayCast(&callback, {from.x / kTile, from.y / kTile},
                                {to.x / kTile, to.y / kTile});
            hits += callback.hit != nullptr;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kCasts);
}
BENCHMARK(BM_BareBox2DLinecast)->Unit(benchmark::kMicrosecond);

void BM_LayerLinecast(benchmark::State& state) {
    // Linecast takes no world as an argument, so the scene is not named in the loop, but it has to
    // stay alive as the source of the colliders. It is not stepped, so the pieces stay where they
    // were placed.
    LayerScene scene;
    const CastSet casts;
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kCasts; ++i) {
            const RaycastHit2D hit = Physics2D::Linecast(casts.starts[static_cast<std::size_t>(i)],
                                                         casts.ends[static_cast<std::size_t>(i)]);
            hits += static_cast<bool>(hit);
        }
        benchmark::DoNotOptimize(hits);
    }
    // Counts casts, not loop passes, so the reported rate is casts per second, as in the bare
    // version.
    state.SetItemsProcessed(state.iterations() * kCasts);
}
BENCHMARK(BM_LayerLinecast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
