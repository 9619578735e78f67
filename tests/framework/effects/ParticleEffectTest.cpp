/*
 * Follows a particle effect from spawning to removal: placing it, seeding and bursting its
 * particles, opening the hit area after a countdown, triggering on contact and taking the area
 * object along when it goes. The fixture registers a hand-built prefab under the path that Spawn
 * reads. A test then either calls Spawn with a full set of arguments or builds the same parts
 * directly, and steps frames so that the effect's update runs. Callbacks report into a shared
 * counter. Destruction is completed by a later frame, so the tests step after a Destroy before
 * they look at what is left.
 */
#include "framework/effects/ParticleEffect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/resource/Resources.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Random.h"
#include "framework/core/Utils.h"
#include "tests/support/PhysicsEngineTest.h"
#include "tests/support/VectorExpect.h"

namespace orvo {
namespace {

using engine::Vector2;
using engine::Vector3;

// A system that emits only what is burst into it, with particles living long enough to outlast
// every test and a velocity limit for the effect to lift.
engine::ParticleSystem* AddQuietSystem(engine::GameObject& object) {
    // With play on awake, looping and emission over time all off, new particles come from a burst
    // alone, so a test can compare the count with an exact number. The longest loop steps 80
    // frames of 0.02 s, about 1.6 s, far below the 30 s lifetime, so no particle expires while it
    // is being counted.
    auto* system = object.AddComponent<engine::ParticleSystem>();
    system->main().playOnAwake = false;
    system->main().loop = false;
    system->main().startLifetime = 30.0f;
    system->main().startSpeed = {20.0f, 80.0f};
    system->emission().rateOverTime = 0.0f;
    system->shape().radius = 4.0f;
    system->limitVelocityOverLifetime().enabled = true;
    return system;
}

// The effect's parts as a prefab lays them out: system, hit circle and effect on the root, the
// area box on a child.
void BuildEffect(engine::GameObject& root) {
    auto* effect = root.AddComponent<ParticleEffect>();
    effect->particles = AddQuietSystem(root);
    auto* hitArea = root.AddComponent<engine::CircleCollider2D>();
    hitArea->SetIsTrigger(true);
    effect->hitArea = hitArea;
    engine::GameObject* area = engine::GameObject::Create("Area");
    area->transform().SetParent(&root.transform(), false);
    effect->areaObject = area->AddComponent<engine::BoxCollider2D>();
    effect->areaObject->SetIsTrigger(true);
}

// Counts calls; shared with the callbacks, which may run as late as the engine's teardown.
struct Calls {
    int triggered = 0;
    int removed = 0;
    // Set by the removal callback: true when the area object was already marked for destruction at
    // the moment the callback ran.
    bool areaGoneFirst = false;
};

class ParticleEffectTest : public engine::PhysicsEngineTest {
  protected:
    // The prefab has to be registered before a test body calls Spawn. One test replaces and
    // unregisters this entry; that does not reach other tests, because gtest builds a new fixture
    // for each one and this constructor registers the prefab again.
    ParticleEffectTest() {
        engine::Resources::RegisterPrefab(std::string(ParticleEffect::PrefabPath), BuildEffect);
    }
    ~ParticleEffectTest() override {
        engine::Resources::Unregister(std::string(ParticleEffect::PrefabPath));
    }

    // An effect made by hand, the way Spawn leaves one: hit area closed.
    ParticleEffect* MakeEffect(int burstCount, float delay) {
        engine::GameObject* object = engine::GameObject::Create("Effect");
        BuildEffect(*object);
        auto* effect = object->GetComponent<ParticleEffect>();
        // Both values must be in place before the next frame, since the first update already
        // spends the burst and starts the countdown.
        effect->burstCount = burstCount;
        effect->delay = delay;
        effect->hitArea->SetEnabled(false);
        return effect;
    }

    ParticleEffect::SpawnArgs Args(engine::Transform* parent) const {
        ParticleEffect::SpawnArgs args;
        args.parent = parent;
        args.burstCount = 4;
        // The callbacks copy the shared pointer instead of capturing this. The fixture's own
        // members are destroyed before its base class, so a callback that runs late would
        // otherwise reach a counter that is already gone.
        args.onTrigger = [calls = calls_] { ++calls->triggered; };
        args.onRemoved = [calls = calls_] { ++calls->removed; };
        args.material = std::make_shared<engine::Material>(nullptr, "Spark");
        args.position = {10.0f, 20.0f, 3.0f};
        args.startSize = 3.0f;
        args.areaSize = {30.0f, 40.0f};
        args.hitRadius = 7.0f;
        args.scale = 2.0f;
        args.minRotation = 30.0f;
        args.maxRotation = 60.0f;
        return args;
    }

    std::shared_ptr<Calls> calls_ = std::make_shared<Calls>();
};

struct BurstCase {
    const char* name;
    int burstCount;
    float delay;
    int particles;  // after the first frame, and ever after
    int openFrame;  // the frame (from 1) whose update opens the hit area
};

// Steps 80 frames per case and checks in each that the open hit area, the finished flag and the
// lifted velocity limit go together. The first frame that finds the area open is kept in openedAt,
// and a closed area after that fails the case.
TEST_F(ParticleEffectTest, BurstsAtOnceAndOpensTheHitAreaAfterTheDelay) {
    // 0.02 s frames: the first update bursts and starts the countdown, so a delay of one
    // second has run out by the update of frame 51 (the 51st and 52nd differ only by float
    // rounding of the sum).
    const BurstCase cases[] = {
        {"five, one second", 5, 1.0f, 5, 51},
        {"no delay", 3, 0.0f, 3, 1},
        {"no burst", 0, 0.1f, 0, 6},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffect* effect = MakeEffect(c.burstCount, c.delay);
        engine::ParticleSystem* system = effect->particles.Get();
        int openedAt = 0;
        for (int frame = 1; frame <= 80; ++frame) {
            StepFrames(1);
            EXPECT_EQ(system->particleCount(), c.particles) << "frame " << frame;
            // The count reads zero from the first frame on. Together with the steady particle
            // count this shows that the burst is not repeated by later updates.
            EXPECT_EQ(effect->burstCount, 0);
            const bool open = effect->hitArea->enabled();
            EXPECT_EQ(open, effect->finished);
            EXPECT_EQ(system->limitVelocityOverLifetime().enabled, !open);
            if (open && openedAt == 0) openedAt = frame;
            if (!open) {
                EXPECT_EQ(openedAt, 0) << "the hit area closed again";
            }
        }
        // One frame of slack covers the rounding of the summed frame times. A delay of 0.1 s is
        // five steps of 0.02 s after the starting frame, so the area opens in frame 6, or in frame
        // 7 if the sum falls just short.
        EXPECT_GE(openedAt, c.openFrame);
        EXPECT_LE(openedAt, c.openFrame + 1);
        engine::Object::Destroy(&effect->gameObject());
        StepFrames(1);
    }
}

TEST_F(ParticleEffectTest, SpawnPlacesAndSetsUpTheEffect) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform().SetPosition({100.0f, 50.0f, 0.0f});
    const ParticleEffect::SpawnArgs args = Args(&parent->transform());
    // This is a copy of the shared generator, so drawing the expected seed from it leaves the
    // sequence that Spawn draws from untouched.
    engine::Random expectedRandom = Utils::SharedRandom();
    const std::int32_t expectedSeed = expectedRandom.Next(std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max());

    ParticleEffect* effect = ParticleEffect::Spawn(args);

    ASSERT_NE(effect, nullptr);
    // The position counts as a world position: the parent at (100, 50, 0) does not shift it. Only
    // z changes, moved by -10, so 3 becomes -7.
    engine::ExpectNear(effect->transform().position(), {10.0f, 20.0f, -7.0f});
    engine::ExpectNear(effect->transform().localScale(), {2.0f, 2.0f, 2.0f});
    engine::BoxCollider2D* area = effect->areaObject.Get();
    ASSERT_NE(area, nullptr);
    // The prefab has the box on a child of the effect, but after Spawn it hangs below the effect's
    // parent. Destroying the effect therefore no longer takes it along by hierarchy, and the
    // removal has to see to it.
    EXPECT_EQ(area->transform().parent(), &parent->transform());
    engine::ExpectNear(area->transform().localPosition(), {0.0f, 0.0f, -10.0f});
    EXPECT_FLOAT_EQ(area->size().x, 30.0f);
    EXPECT_FLOAT_EQ(area->size().y, 40.0f);

    engine::ParticleSystem* system = effect->particles.Get();
    EXPECT_EQ(system->GetComponent<engine::ParticleSystemRenderer>()->sharedMaterial(),
              args.material);
    EXPECT_FLOAT_EQ(system->main().startSize.min, 3.0f);
    EXPECT_FLOAT_EQ(system->main().startSize.max, 3.0f);
    // Angles are given in degrees and kept by the system in radians: 30 times pi/180 is about
    // 0.5236.
    EXPECT_FLOAT_EQ(system->main().startRotation.min, 30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(system->main().startRotation.max, 60.0f * 0.017453292f);
    EXPECT_FALSE(system->useAutoRandomSeed());
    // The drawn number is signed and the seed unsigned, so a negative draw wraps around: -1 would
    // become 4294967295.
    EXPECT_EQ(system->randomSeed(), static_cast<std::uint32_t>(expectedSeed));
    // Both generators have now advanced by the same amount if Spawn drew exactly once, so their
    // next numbers agree. A second draw in Spawn would shift every later user of the shared
    // sequence.
    EXPECT_EQ(Utils::SharedRandom().Next(), expectedRandom.Next()) << "one number drawn";
    // Reset: no particle yet, held until the burst.
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isPaused());

    EXPECT_FLOAT_EQ(effect->hitArea->radius(), 7.0f);
    EXPECT_FALSE(effect->hitArea->enabled());
    EXPECT_EQ(effect->burstCount, 4);
    EXPECT_FALSE(effect->finished);
    // Called by hand while the hit area is still closed, to show that the callback from the
    // arguments is connected without needing a collision.
    effect->Trigger();
    EXPECT_EQ(calls_->triggered, 1);

    StepFrames(1);
    ASSERT_EQ(system->particleCount(), 4);
    for (const engine::Particle& particle : system->particles()) {
        EXPECT_FLOAT_EQ(particle.startSize, 3.0f);
        // Particles hand their rotation out in degrees.
        EXPECT_GE(particle.rotation, 30.0f - 1e-3f);
        EXPECT_LE(particle.rotation, 60.0f + 1e-3f);
    }
}

TEST_F(ParticleEffectTest, TheSeedFromTheSharedSequenceDecidesTheBurst) {
    const engine::Random saved = Utils::SharedRandom();
    const auto burst = [&] {
        ParticleEffect* effect = ParticleEffect::Spawn(Args(nullptr));
        // Particles keep moving, so positions can be compared only if each run steps the same
        // number of frames.
        StepFrames(3);
        // The particles are copied out because their system is destroyed together with the effect.
        std::vector<engine::Particle> out(effect->particles->particles().begin(),
                                          effect->particles->particles().end());
        engine::Object::Destroy(&effect->gameObject());
        StepFrames(1);
        return out;
    };
    const std::vector<engine::Particle> first = burst();
    const std::vector<engine::Particle> other = burst();
    // Putting the saved generator back rewinds the sequence, so the third burst gets the seed of
    // the first, while the second got the number after it.
    Utils::SharedRandom() = saved;
    const std::vector<engine::Particle> again = burst();

    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        engine::ExpectNear(again[i].position, first[i].position, 1e-4f);
        EXPECT_FLOAT_EQ(again[i].rotation, first[i].rotation);
    }
    EXPECT_NE(other[0].rotation, first[0].rotation) << "the next number gives another burst";
}

TEST_F(ParticleEffectTest, SpawnWithoutAUsablePrefabRaisesNullReferenceAndLeavesNothing) {
    struct Case {
        const char* name;
        engine::Prefab::Builder builder;  // none: no prefab registered
    };
    const Case cases[] = {
        {"no prefab", {}},
        {"no effect component", [](engine::GameObject& root) { AddQuietSystem(root); }},
        {"no area object",
         [](engine::GameObject& root) {
             BuildEffect(root);
             // The child and its box still exist here; only the reference to them is cleared.
             root.GetComponent<ParticleEffect>()->areaObject = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path(ParticleEffect::PrefabPath);
        if (c.builder) {
            engine::Resources::RegisterPrefab(path, c.builder);
        } else {
            engine::Resources::Unregister(path);
        }
        // In the last two cases the prefab can be built before the missing part is noticed, so
        // what was built has to go again. The frame afterwards lets that destruction finish before
        // the search for leftover systems.
        EXPECT_THROW(ParticleEffect::Spawn(Args(nullptr)), engine::NullReferenceException);
        StepFrames(1);
        EXPECT_EQ(engine::Object::FindObjectOfType<engine::ParticleSystem>(), nullptr);
    }
}

TEST_F(ParticleEffectTest, OnlyTheOpenHitAreaTriggers) {
    ParticleEffect::SpawnArgs args = Args(nullptr);
    // Spawn moves z by -10, so this puts the effect at z 0.
    args.position = {0.0f, 0.0f, 10.0f};
    ParticleEffect* effect = ParticleEffect::Spawn(args);
    // A body drifting inside the hit circle (radius 14 at scale 2) from the start; it keeps
    // moving, since a body at rest falls asleep and a sleeping body meets no new trigger.
    engine::Rigidbody2D* body = MakeBody("Visitor", {-4.0f, 0.0f}, {2.0f, 2.0f});
    body->SetGravityScale(0.0f);
    // At 5 units per second the body travels from x = -4 to about x = 4 in the 1.6 s of the test.
    // It stays well inside the circle, so it cannot leave and enter a second time.
    body->SetVelocity({5.0f, 0.0f});

    // Args sets no delay, so the default applies; 0.9 s and 1.1 s lie on either side of it.
    StepSeconds(0.9);
    EXPECT_FALSE(effect->hitArea->enabled());
    EXPECT_EQ(calls_->triggered, 0);
    StepSeconds(0.2);
    EXPECT_TRUE(effect->hitArea->enabled());
    // The body did not cross the edge: opening the area around a body already inside counts as an
    // entry.
    EXPECT_EQ(calls_->triggered, 1);
    StepSeconds(0.5);
    EXPECT_EQ(calls_->triggered, 1) << "staying inside is no new entry";
}

TEST_F(ParticleEffectTest, RemovalTakesTheAreaObjectAlongThenReports) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    ParticleEffect::SpawnArgs args = Args(&parent->transform());
    const auto calls = calls_;
    ParticleEffect* effect = nullptr;
    // The effect is captured by reference because the callback is made before Spawn has returned
    // the pointer. The effect must therefore be removed while this local variable still exists.
    args.onRemoved = [calls, &effect] {
        ++calls->removed;
        calls->areaGoneFirst = effect->areaObject->gameObject().IsPendingDestroy();
    };
    effect = ParticleEffect::Spawn(args);
    // The handle is copied before the removal because it can report that its object is gone, which
    // a raw pointer cannot.
    const engine::Handle<engine::BoxCollider2D> area = effect->areaObject;
    StepFrames(2);

    engine::Object::Destroy(&effect->gameObject());
    StepFrames(2);
    EXPECT_EQ(calls_->removed, 1);
    EXPECT_TRUE(calls_->areaGoneFirst);
    EXPECT_TRUE(area.IsNull());
    EXPECT_EQ(parent->transform().childCount(), 0);

    // An area object that went first, and no callback at all, are both fine.
    ParticleEffect* bare = MakeEffect(0, 0.0f);
    engine::Object::Destroy(&bare->areaObject->gameObject());
    StepFrames(1);
    engine::Object::Destroy(&bare->gameObject());
    StepFrames(1);
    EXPECT_EQ(engine::Object::FindObjectOfType<ParticleEffect>(), nullptr);
}

}  // namespace
}  // namespace orvo
