/*
 * Checks a component that adds a pull of fixed size to the velocity of each particle every frame,
 * working through a buffer that it reads from and writes back to the particle system. The system
 * is held still, so a change of velocity can come only from the pull. Besides the direction of the
 * pull, the tests cover the size of the buffer, the warning about local space and an object that
 * has no system at all.
 */
#include "framework/effects/ParticleAttractor.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/util/Debug.h"
#include "tests/support/EngineTest.h"
#include "tests/support/VectorExpect.h"

namespace orvo {
namespace {

using engine::ParticleSystemSimulationSpace;
using engine::Vector3;

class ParticleAttractorTest : public engine::EngineTest {
  protected:
    // An attractor at `at` on a held system: frames pull the particles but do not move them.
    ParticleAttractor* Make(Vector3 at, ParticleSystemSimulationSpace space,
                            int maxParticles = 10) {
        engine::GameObject* object = engine::GameObject::Create("Attractor");
        object->transform().SetPosition(at);
        auto* system = object->AddComponent<engine::ParticleSystem>();
        system->main().playOnAwake = false;
        system->main().simulationSpace = space;
        system->main().maxParticles = maxParticles;
        system->emission().rateOverTime = 0.0f;
        // No time passes here; with play on awake off and a zero emission rate, the system stays
        // empty until a test adds particles.
        system->Simulate(0.0f);
        // Added after the system, so the attractor finds one on its object when it starts.
        return object->AddComponent<ParticleAttractor>();
    }

    static engine::Particle At(Vector3 position, Vector3 velocity = {}) {
        engine::Particle particle;
        particle.position = position;
        particle.velocity = velocity;
        // Five seconds are far longer than the few frames a test steps, so no particle expires
        // during a check.
        particle.startLifetime = 5.0f;
        particle.remainingLifetime = 5.0f;
        return particle;
    }
};

TEST_F(ParticleAttractorTest, PullsEachParticleTowardsTheCentreByStrength) {
    constexpr auto kWorld = ParticleSystemSimulationSpace::World;
    constexpr auto kLocal = ParticleSystemSimulationSpace::Local;
    // The pull has the length of the strength, whatever the distance: from (97, 4) to (100, 0) is
    // (3, -4) with length 5, which gives (0.6, -0.8). Unless z is kept, the particle is treated as
    // if it stood at the attractor's z of 5, so in world space nothing pulls along z. In local
    // space the same substitution puts a particle at the origin 5 units off, hence the pull of -1.
    // Closer than 0.00001 there is no usable direction and no pull.
    struct Case {
        const char* name;
        ParticleSystemSimulationSpace space;
        bool keepParticleZ;
        float strength;
        Vector3 particle;
        Vector3 pull;  // change of velocity after one frame
    };
    // The attractor stands at (100, 0, 5).
    const Case cases[] = {
        {"world: from the left", kWorld, false, 1.0f, {0, 0, 0}, {1, 0, 0}},
        {"world: from above, strength 2.5", kWorld, false, 2.5f, {100, 40, -3}, {0, -2.5f, 0}},
        {"world: diagonal", kWorld, false, 1.0f, {97, 4, 0}, {0.6f, -0.8f, 0}},
        {"world: keeps its z", kWorld, true, 1.0f, {100, 0, 1}, {0, 0, 1}},
        {"world: at the centre", kWorld, false, 1.0f, {100, 0, 0}, {0, 0, 0}},
        {"world: within 0.00001", kWorld, false, 1.0f, {100.000008f, 0, 0}, {0, 0, 0}},
        {"world: just beyond", kWorld, false, 1.0f, {100, 0.0001f, 0}, {0, -1, 0}},
        // Local space: the centre is the system's origin, whatever the attractor's position;
        // the particle's z is still the attractor's unless kept.
        {"local: towards the origin", kLocal, true, 1.0f, {10, 0, 0}, {-1, 0, 0}},
        {"local: z kept", kLocal, true, 1.0f, {0, 0, 4}, {0, 0, -1}},
        {"local: z of the attractor", kLocal, false, 1.0f, {0, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleAttractor* attractor = Make({100.0f, 0.0f, 5.0f}, c.space);
        attractor->strength = c.strength;
        attractor->keepParticleZ = c.keepParticleZ;
        // A start velocity other than zero shows that the pull is added to it and does not replace
        // it.
        const Vector3 velocity(3.0f, -2.0f, 0.5f);
        const std::vector<engine::Particle> start{At(c.particle, velocity)};
        engine::ParticleSystem* system = attractor->GetComponent<engine::ParticleSystem>();
        system->SetParticles(start);

        StepFrames(1);
        ASSERT_EQ(system->particleCount(), 1);
        const engine::Particle& after = system->particles()[0];
        engine::ExpectNear(after.velocity, velocity + c.pull, 1e-5f);
        // No tolerance: the z that is substituted to find the direction must not be written back
        // into the particle's position.
        engine::ExpectNear(after.position, c.particle, 0.0f);
        StepFrames(1);
        // The particle has not moved, so the second frame adds the same pull again and the change
        // is doubled.
        engine::ExpectNear(system->particles()[0].velocity, velocity + c.pull * 2.0f, 1e-4f);
        // Removes this row's attractor, with a frame for the deferred destroy, before the next row
        // makes its own.
        engine::Object::Destroy(&attractor->gameObject());
        StepFrames(1);
    }
}

TEST_F(ParticleAttractorTest, WarnsOnceByNameWhenTheSystemSimulatesInLocalSpace) {
    engine::LogCapture log;
    // The world-space attractor comes first, to show that the warning depends on the space and not
    // on starting up.
    Make({}, ParticleSystemSimulationSpace::World);
    StepFrames(3);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    Make({}, ParticleSystemSimulationSpace::Local);
    StepFrames(3);
    // Three frames have passed, so a count of 1 shows that the warning is not repeated each frame.
    // The total below rules out any other warning.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "ParticleAttractor on 'Attractor'"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

TEST_F(ParticleAttractorTest, TheBufferFollowsTheMaximumSoNoParticleIsLost) {
    ParticleAttractor* attractor = Make({}, ParticleSystemSimulationSpace::World, 10);
    engine::ParticleSystem* system = attractor->GetComponent<engine::ParticleSystem>();
    StepFrames(1);
    EXPECT_EQ(attractor->buffer.size(), 10u);

    // Raised after the start: a buffer kept at 10 would write back only 10 of them.
    system->main().maxParticles = 50;
    system->main().startLifetime = 5.0f;
    // 30 lies between the old maximum of 10 and the new one of 50, so a buffer of the old size
    // would show up as lost particles.
    system->Emit(30);
    system->Pause();
    StepFrames(1);
    EXPECT_EQ(attractor->buffer.size(), 50u);
    EXPECT_EQ(system->particleCount(), 30);

    // A lower maximum keeps the larger buffer; a nonsense one allocates nothing.
    system->main().maxParticles = 5;
    StepFrames(1);
    EXPECT_EQ(attractor->buffer.size(), 50u);
    // A negative maximum must not be turned into a huge unsigned size when the buffer is
    // allocated.
    ParticleAttractor* odd = Make({}, ParticleSystemSimulationSpace::World, -7);
    StepFrames(1);
    EXPECT_TRUE(odd->buffer.empty());
}

TEST_F(ParticleAttractorTest, WithoutAParticleSystemStartFailsAndFramesDoNothing) {
    engine::LogCapture log;
    engine::GameObject* object = engine::GameObject::Create("Lonely");
    ParticleAttractor* attractor = object->AddComponent<ParticleAttractor>();
    StepFrames(3);
    // One exception over three frames: the start fails once, and the later frames neither raise
    // again nor allocate a buffer.
    EXPECT_EQ(log.Count(engine::LogType::Exception, "ParticleAttractor on 'Lonely'"), 1);
    EXPECT_TRUE(attractor->buffer.empty());
}

}  // namespace
}  // namespace orvo
