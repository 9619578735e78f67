#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class ParticleSystemTest : public EngineTest {
  protected:
    // A busy effect: a rate and bursts, gravity, a speed limit, random ranges, world space.
    ParticleSystem* MakeEffect(const char* name, std::uint32_t seed) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({30.0f, -10.0f, 0.0f});
        object->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 20.0f));
        auto* system = object->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->useAutoRandomSeed = false;
        system->randomSeed = seed;
        system->duration = 1.5f;
        system->rateOverTime = 37.0f;
        system->bursts = {{0.0f, 5}, {0.75f, 8}};
        system->startLifetime = {0.4f, 1.3f};
        system->startSpeed = {50.0f, 300.0f};
        system->startSize = {3.0f, 9.0f};
        system->gravityModifier = 0.5f;
        system->limitVelocityEnabled = true;
        system->speedLimit = 200.0f;
        system->dampen = 0.3f;
        system->shapeAngle = 90.0f;
        system->simulationSpace = ParticleSystemSimulationSpace::World;
        return system;
    }
};

TEST_F(ParticleSystemTest, OneSimulateCallEqualsManySmallSteps) {
    ParticleSystem* once = MakeEffect("once", 1234);
    ParticleSystem* stepped = MakeEffect("stepped", 1234);
    once->Simulate(2.0f, true, true);
    stepped->Simulate(0.0f, true, true);
    for (int i = 0; i < 100; ++i)
        stepped->Simulate(0.02f, true, false);

    ASSERT_GT(once->particleCount(), 20);
    ASSERT_EQ(stepped->particleCount(), once->particleCount());
    for (int i = 0; i < once->particleCount(); ++i) {
        const Particle& a = once->particles()[static_cast<std::size_t>(i)];
        const Particle& b = stepped->particles()[static_cast<std::size_t>(i)];
        EXPECT_NEAR(a.position.x, b.position.x, 1e-3f) << i;
        EXPECT_NEAR(a.position.y, b.position.y, 1e-3f) << i;
        EXPECT_NEAR(a.remainingLifetime, b.remainingLifetime, 1e-3f) << i;
    }
    EXPECT_TRUE(once->isPaused()) << "Simulate leaves the system paused";

    // Another seed gives other particles; a restart with the same seed the same ones again.
    ParticleSystem* other = MakeEffect("other", 99);
    other->Simulate(2.0f);
    EXPECT_NE(other->particles()[0].position.x, once->particles()[0].position.x);
    const Vector3 first = once->particles()[0].position;
    once->Simulate(2.0f, true, true);
    EXPECT_EQ(once->particles()[0].position, first);
}

TEST_F(ParticleSystemTest, FramesOfPlayMatchASimulationOfTheSameTime) {
    ParticleSystem* played = MakeEffect("played", 5);
    ParticleSystem* simulated = MakeEffect("simulated", 5);
    played->Play();
    StepFrames(50);  // 1 s of 0.02 s frames
    simulated->Simulate(1.0f);
    ASSERT_EQ(played->particleCount(), simulated->particleCount());
    EXPECT_NEAR(played->particles().back().position.y, simulated->particles().back().position.y,
                1e-3f);
    EXPECT_NEAR(played->time(), 1.0f, 1e-4f);

    // At twice the simulation speed half the frames reach the same particle time.
    ParticleSystem* fast = MakeEffect("fast", 5);
    fast->simulationSpeed = 2.0f;
    fast->Play();
    StepFrames(25);
    ASSERT_EQ(fast->particleCount(), simulated->particleCount());
    EXPECT_NEAR(fast->particles().back().position.y, simulated->particles().back().position.y,
                1e-3f);
}

TEST_F(ParticleSystemTest, PlaybackStatesAndTheChildrenFlag) {
    ParticleSystem* parent = MakeEffect("parent", 1);
    parent->loop = false;
    parent->duration = 0.5f;
    parent->startLifetime = 0.3f;
    GameObject* childObject = GameObject::Create("child");
    childObject->transform().SetParent(&parent->transform());
    auto* child = childObject->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    child->startLifetime = 0.1f;
    EXPECT_NE(childObject->GetComponent<ParticleSystemRenderer>(), nullptr);

    EXPECT_TRUE(parent->isStopped());
    EXPECT_FALSE(parent->IsAlive(false));
    parent->Play(true);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    StepFrames(10);
    EXPECT_GT(parent->particleCount(), 0);

    parent->Pause(false);
    const int held = parent->particleCount();
    const Vector3 at = parent->particles()[0].position;
    StepFrames(5);
    EXPECT_TRUE(parent->isPaused());
    EXPECT_TRUE(child->isPlaying()) << "without the flag the child goes on";
    EXPECT_EQ(parent->particleCount(), held);
    EXPECT_EQ(parent->particles()[0].position, at);

    // A stopped system emits no more, but what it emitted lives out its life.
    parent->Stop(true);
    EXPECT_TRUE(parent->isStopped());
    EXPECT_TRUE(child->isStopped());
    EXPECT_TRUE(parent->IsAlive(false));
    StepFrames(20);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_FALSE(parent->IsAlive(true));

    // A system that does not loop stops emitting after its duration.
    parent->Play(false);
    StepFrames(40);
    EXPECT_FALSE(parent->isEmitting());
    EXPECT_EQ(parent->particleCount(), 0);

    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    parent->Emit(4);
    EXPECT_EQ(parent->particleCount(), 4);
    parent->Clear();
    EXPECT_EQ(parent->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LimitsColoursAndParticleArrays) {
    ParticleSystem* system = MakeEffect("limits", 3);
    system->SetMaxParticles(6);
    system->Emit(20);
    EXPECT_EQ(system->particleCount(), 6);
    EXPECT_THROW(system->SetMaxParticles(-1), ArgumentOutOfRangeException);

    std::vector<Particle> copy;
    EXPECT_EQ(system->GetParticles(copy), 6);
    copy.resize(2);
    copy[0].position = {1.0f, 2.0f, 3.0f};
    copy[0].startLifetime = 2.0f;
    copy[0].remainingLifetime = 1.0f;
    system->SetParticles(copy);
    EXPECT_EQ(system->particleCount(), 2);
    EXPECT_EQ(system->particles()[0].position, Vector3(1.0f, 2.0f, 3.0f));

    system->colorOverLifetimeEnabled = true;
    system->colorOverLifetime.SetKeys({{Color::red, 0.0f}, {Color::blue, 1.0f}},
                                      {{1.0f, 0.0f}, {0.0f, 1.0f}});
    const Color32 half = system->CurrentColor(system->particles()[0]);  // half its life gone
    EXPECT_NEAR(half.r, 127, 1);
    EXPECT_NEAR(half.b, 127, 1);
    EXPECT_NEAR(half.a, 127, 1);
}

TEST_F(ParticleSystemTest, AutomaticSeedsComeFromTheSharedGenerator) {
    std::vector<float> runs;
    for (int run = 0; run < 2; ++run) {
        Random::InitState(42);
        ParticleSystem* system = MakeEffect("auto", 0);
        system->useAutoRandomSeed = true;
        system->Simulate(0.5f);
        runs.push_back(system->particles()[0].position.x);
    }
    EXPECT_EQ(runs[0], runs[1]);
    const std::int32_t a = Random::Range(1, 10);
    EXPECT_GE(a, 1);
    EXPECT_LT(a, 10);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace engine
