/*
 * Runs particle systems through a live engine and checks which particles exist, where they are and
 * which play state the system reports. Time reaches a system in two ways: StepFrames and
 * StepSeconds advance whatever is playing in the engine, while Simulate advances one system
 * directly and leaves it paused. Most comparisons depend on MakeSystem giving systems a fixed
 * seed, so that equal seeds and equal settings yield the same particles in the same order.
 * Settings are changed through references to the modules, and a change applies to a system that
 * already exists. Tests that build several systems in a loop destroy them at the end of each
 * round, so that one case does not run on into the next.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Random.h"
#include "tests/support/EngineTest.h"
#include "tests/support/VectorExpect.h"

namespace engine {
namespace {

class ParticleSystemTest : public EngineTest {
  protected:
    // A system with a fixed seed that uses most of what a system does: rate and repeated
    // bursts, random start values, gravity, an arc with a radius, colour over lifetime.
    ParticleSystem* MakeSystem(std::uint32_t seed, const std::string& name = "particles") {
        GameObject* object = GameObject::Create(name);
        auto* system = object->AddComponent<ParticleSystem>();
        // With the automatic seed left on, each restart would draw another seed and two systems
        // made alike would differ.
        system->SetUseAutoRandomSeed(false);
        system->SetRandomSeed(seed);
        ParticleMainModule& main = system->main();
        main.duration = 0.7f;
        // A pair in braces is a range from which each particle draws its own value; a single
        // number, as other tests assign, gives every particle the same one.
        main.startLifetime = {0.3f, 1.1f};
        main.startSpeed = {40.0f, 160.0f};
        main.startSize = {2.0f, 6.0f};
        main.startRotation = {0.0f, 3.0f};
        main.startColor = {Color::red, Color::yellow};
        main.gravityModifier = 0.4f;
        system->emission().rateOverTime = 37.3f;
        // Six particles at 0.25 s, repeated three times 0.13 s apart, so at 0.25, 0.38 and 0.51 s,
        // all within the 0.7 s cycle.
        system->emission().bursts = {{0.25f, 6, 3, 0.13f}};
        system->shape().radius = 12.0f;
        system->shape().arc = 120.0f;
        system->colorOverLifetime().enabled = true;
        system->colorOverLifetime().color = Gradient(Color::white, Color::clear);
        return system;
    }

    // Pairs particles by index, so the order must agree as well as the values. Position and
    // velocity take the caller's tolerance because they build up rounding over many steps, while
    // the start size is drawn once and must match to float precision. A differing count ends this
    // helper early, before an index could run past the shorter list, but the calling test goes on.
    static void ExpectSameParticles(const ParticleSystem& a, const ParticleSystem& b,
                                    float tolerance) {
        ASSERT_EQ(a.particleCount(), b.particleCount());
        for (int i = 0; i < a.particleCount(); ++i) {
            SCOPED_TRACE(i);
            const Particle& p = a.particles()[static_cast<std::size_t>(i)];
            const Particle& q = b.particles()[static_cast<std::size_t>(i)];
            ExpectNear(p.position, q.position, tolerance);
            ExpectNear(p.velocity, q.velocity, tolerance);
            EXPECT_NEAR(p.remainingLifetime, q.remainingLifetime, 1e-4f);
            EXPECT_FLOAT_EQ(p.startSize, q.startSize);
        }
    }
};

// One combination of settings under which the three ways of advancing time must agree; the name
// appears in failure messages through SCOPED_TRACE.
struct StepCase {
    const char* name;
    ParticleSystemSimulationSpace space;
    bool limitVelocity;
    bool loop;
};

// Covers the same 2 s three times: in one Simulate call, in 100 engine frames, and in 100 Simulate
// calls of 0.02 s. Results must not depend on who cuts the time into steps.
TEST_F(ParticleSystemTest, SimulatingInOneCallEqualsSteppingFrames) {
    const StepCase cases[] = {
        {"local looping", ParticleSystemSimulationSpace::Local, false, true},
        {"world looping", ParticleSystemSimulationSpace::World, false, true},
        {"limited velocity", ParticleSystemSimulationSpace::Local, true, true},
        {"one cycle", ParticleSystemSimulationSpace::World, false, false},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* once = MakeSystem(1234, "once");
        ParticleSystem* framed = MakeSystem(1234, "framed");
        ParticleSystem* manual = MakeSystem(1234, "manual");
        for (ParticleSystem* system : {once, framed, manual}) {
            system->main().simulationSpace = c.space;
            system->main().loop = c.loop;
            // A single cycle of 1.8 s ends inside the simulated 2 s, so the end of emission is
            // covered too, yet late particles are still alive to compare.
            if (!c.loop) system->main().duration = 1.8f;
            system->limitVelocityOverLifetime().enabled = c.limitVelocity;
            system->limitVelocityOverLifetime().limit = 60.0f;
            system->limitVelocityOverLifetime().dampen = 0.3f;
            // Placed and turned alike, so world space shows in the positions.
            system->transform().SetPosition({100.0f, -40.0f, 3.0f});
            system->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
        }
        // The driver plays `framed` on awake and advances it 0.02 s a frame.
        StepFrames(100);
        // This system and `manual` also play on awake and ran during the frames above. Passing
        // true as the last argument restarts them, which discards that run before time is counted
        // again.
        once->Simulate(2.0f, true, true);
        // A restart with zero time just resets the system; the loop then passes false so that each
        // call continues from the last.
        manual->Simulate(0.0f, true, true);
        for (int i = 0; i < 100; ++i)
            manual->Simulate(0.02f, true, false);

        // Guards against a comparison that passes because there is next to nothing to compare.
        ASSERT_GT(once->particleCount(), 5);
        ExpectSameParticles(*once, *framed, 1e-3f);
        ExpectSameParticles(*once, *manual, 1e-3f);
        for (ParticleSystem* system : {once, framed, manual})
            Object::DestroyImmediate(&system->gameObject());
    }
}

TEST_F(ParticleSystemTest, FramesOfAnotherLengthGiveTheSameParticles) {
    // 1/60 s frames cut the time elsewhere than the 0.02 s pieces of one call; emission times,
    // random draws and motion under gravity do not depend on the cut.
    ParticleSystem* once = MakeSystem(77, "once");
    ParticleSystem* framed = MakeSystem(77, "framed");
    // Must come before the frames are stepped: 120 frames of 1/60 s then make the same 2 s as the
    // single call below.
    engine_.SetFrameDelta(1.0 / 60.0);
    StepFrames(120);
    once->Simulate(2.0f, true, true);
    ExpectSameParticles(*once, *framed, 1e-2f);
    // Both clocks should read about 0.6 s: the time wraps at the end of each cycle, and 2 s is two
    // cycles of 0.7 s plus 0.6 s.
    EXPECT_NEAR(once->time(), framed->time(), 1e-5f);
}

TEST_F(ParticleSystemTest, AReplayFromARestartRepeatsEmissionChanges) {
    // What a rewindable timeline does every frame: restart, then simulate up to each recorded
    // emission change, apply it, and simulate on to the wanted time.
    ParticleSystem* live = MakeSystem(42, "live");
    ParticleSystem* replayed = MakeSystem(42, "replayed");
    // Keeps the frames below from advancing this system, so its time comes from Simulate alone.
    replayed->Pause();
    StepFrames(40);
    live->emission().enabled = false;
    StepFrames(25);
    live->emission().enabled = true;
    StepFrames(35);

    // The second pass starts from a system that already holds particles and a used random
    // sequence, which shows that the restart clears both.
    for (int pass = 0; pass < 2; ++pass) {
        replayed->Simulate(0.0f, true, true);
        replayed->emission().enabled = true;
        // The three spans of 0.8, 0.5 and 0.7 s match the 40, 25 and 35 frames of 0.02 s that
        // `live` ran between its emission changes.
        replayed->Simulate(0.8f, true, false);
        replayed->emission().enabled = false;
        replayed->Simulate(0.5f, true, false);
        replayed->emission().enabled = true;
        replayed->Simulate(0.7f, true, false);
        ASSERT_TRUE(replayed->isPaused());
        ExpectSameParticles(*live, *replayed, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, TheSeedDecidesTheParticles) {
    ParticleSystem* a = MakeSystem(5);
    ParticleSystem* b = MakeSystem(5);
    ParticleSystem* c = MakeSystem(6);
    for (ParticleSystem* system : {a, b, c})
        system->Simulate(1.0f, false, true);
    // Equal seeds and equal calls do the same arithmetic, so no tolerance is allowed here.
    ExpectSameParticles(*a, *b, 0.0f);
    ASSERT_GT(c->particleCount(), 0);
    EXPECT_NE(a->particles()[0].startSize, c->particles()[0].startSize);

    // A restart with the same seed replays the same particles.
    const std::vector<Particle> first(a->particles().begin(), a->particles().end());
    // The particles were copied first because this restart replaces the ones held by the system.
    a->Simulate(1.0f, false, true);
    EXPECT_EQ(a->particles()[3].position, first[3].position);

    // With the automatic seed, each restart draws a new seed from the shared generator, which
    // --seed fixes for the whole run.
    std::vector<std::uint32_t> seeds[2];
    for (auto& run : seeds) {
        // Set again at the start of each run, so both runs draw the same three seeds from the
        // shared generator.
        Random::SetDefaultSeed(99);
        a->SetUseAutoRandomSeed(true);
        for (int i = 0; i < 3; ++i) {
            a->Simulate(0.1f, false, true);
            run.push_back(a->randomSeed());
        }
    }
    // The generator is shared, so the fixed seed is not left behind for tests that run later.
    Random::SetDefaultSeed(std::nullopt);
    EXPECT_EQ(seeds[0], seeds[1]);
    EXPECT_NE(seeds[0][0], seeds[0][1]);
}

TEST_F(ParticleSystemTest, EmissionCountsFollowRateBurstsAndLimits) {
    // Settings for one 1 s cycle and the number of particles that must exist after 1.5 s.
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool enabled;
        int maxParticles;
        int expected;
    };
    // A burst lists its time, count, repeats and interval. Zero repeats means it goes on until the
    // cycle ends: from 0.9 s every 0.03 s gives 0.9, 0.93, 0.96 and 0.99, four bursts of two, so
    // 8. The rate of 10 gives 10 and not 15, since emission stops with the cycle at 1 s. A
    // negative maxParticles acts as zero.
    const Case cases[] = {
        {"rate", 10.0f, {}, true, 1000, 10},
        {"burst repeated", 0.0f, {{0.5f, 5, 3, 0.1f}}, true, 1000, 15},
        {"burst at the start", 0.0f, {{0.0f, 4, 1, 0.1f}}, true, 1000, 4},
        {"endless burst ends with the cycle", 0.0f, {{0.9f, 2, 0, 0.03f}}, true, 1000, 8},
        {"rate and burst", 10.0f, {{0.5f, 5, 1, 0.1f}}, true, 1000, 15},
        {"emission off", 10.0f, {{0.5f, 5, 1, 0.1f}}, false, 1000, 0},
        {"limited", 100.0f, {}, true, 7, 7},
        {"no room", 100.0f, {}, true, -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = MakeSystem(3);
        system->main().duration = 1.0f;
        system->main().loop = false;
        // Far longer than the simulated time, so no particle dies and the live count equals the
        // number emitted.
        system->main().startLifetime = 100.0f;
        system->emission().rateOverTime = c.rate;
        system->emission().bursts = c.bursts;
        system->emission().enabled = c.enabled;
        system->main().maxParticles = c.maxParticles;
        system->Simulate(1.5f, false, true);
        EXPECT_EQ(system->particleCount(), c.expected);
        Object::DestroyImmediate(&system->gameObject());
    }
}

TEST_F(ParticleSystemTest, OneCycleRunsOutAndStops) {
    ParticleSystem* system = MakeSystem(8);
    system->main().loop = false;
    system->main().duration = 1.0f;
    system->main().startLifetime = 0.5f;
    system->emission().bursts.clear();
    EXPECT_TRUE(system->isPlaying());  // plays on awake
    StepSeconds(1.2);
    // At 1.2 s the cycle is over, but particles born after 0.7 s are still living out their 0.5 s.
    // The system therefore counts as playing and alive though it no longer emits, and its clock
    // holds at the duration.
    EXPECT_TRUE(system->isPlaying());
    EXPECT_FALSE(system->isEmitting());
    EXPECT_GT(system->particleCount(), 0);
    EXPECT_TRUE(system->IsAlive());
    EXPECT_FLOAT_EQ(system->time(), 1.0f);
    // Brings the total to 1.6 s, past the 1.5 s at which the last possible particle dies; the
    // system then stops by itself.
    StepSeconds(0.4);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());
    EXPECT_FALSE(system->isPlaying());
    EXPECT_FALSE(system->IsAlive());
    // Play starts it over.
    system->Play();
    EXPECT_FLOAT_EQ(system->time(), 0.0f);
    StepSeconds(0.3);
    EXPECT_GT(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PauseStopAndClearActOnChildrenWhenAsked) {
    ParticleSystem* parent = MakeSystem(1, "parent");
    ParticleSystem* child = MakeSystem(2, "child");
    // Pause, Play, Stop and Clear reach child systems through the transform hierarchy. Called
    // without an argument they include the children; passing false limits them to the system
    // itself.
    child->transform().SetParent(&parent->transform());
    for (ParticleSystem* system : {parent, child})
        system->main().startLifetime = 0.5f;
    StepSeconds(0.4);
    ASSERT_GT(child->particleCount(), 0);

    // Without children only the parent pauses.
    parent->Pause(false);
    EXPECT_TRUE(parent->isPaused());
    EXPECT_TRUE(child->isPlaying());
    parent->Play(false);

    // Paused: nothing moves, time stands.
    parent->Pause();
    EXPECT_TRUE(parent->isPaused());
    EXPECT_TRUE(child->isPaused());
    const Vector3 held = child->particles()[0].position;
    const float time = child->time();
    // As long as a whole particle lifetime, so had time run on, the particle held here would have
    // died.
    StepSeconds(0.5);
    EXPECT_EQ(child->particles()[0].position, held);
    EXPECT_FLOAT_EQ(child->time(), time);
    // A paused system still counts as alive.
    EXPECT_TRUE(parent->IsAlive());

    // Without children only the parent plays on.
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isPaused());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());

    // Stop ends emission; the particles live out their time, then the system is stopped.
    parent->Stop();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(child->isEmitting());
    // Longer than the 0.5 s lifetime, so the last particles are gone and both systems have gone
    // from playing to stopped.
    StepSeconds(0.6);
    EXPECT_TRUE(child->isStopped());
    EXPECT_TRUE(parent->isStopped());
    EXPECT_FALSE(parent->IsAlive());

    // Clear empties at once; a parent that is no longer alive reports a live child with the
    // flag only.
    parent->Play();
    StepSeconds(0.3);
    parent->Clear(false);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_GT(child->particleCount(), 0);
    // Passing false leaves the child running, which gives IsAlive(true) below something to find.
    parent->Stop(false);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true));
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
}

// The expected clock adds up as 0.2 s at full speed, nothing at scale 0, 0.1 s at scale 0.5,
// nothing while inactive and 0.2 s more at the end. The total of 0.5 s stays below the 0.7 s
// cycle, so the time does not wrap.
TEST_F(ParticleSystemTest, FramesAdvanceOnlyActiveSystemsByScaledTime) {
    ParticleSystem* system = MakeSystem(13);
    system->main().startLifetime = 10.0f;
    StepFrames(10);
    EXPECT_NEAR(system->time(), 0.2f, 1e-5f);
    Time::SetTimeScale(0.0f);
    StepFrames(10);
    EXPECT_NEAR(system->time(), 0.2f, 1e-5f);
    Time::SetTimeScale(0.5f);
    StepFrames(10);
    EXPECT_NEAR(system->time(), 0.3f, 1e-5f);
    // Back to full speed first, so that the standstill that follows is due to the inactive object
    // alone.
    Time::SetTimeScale(1.0f);
    system->gameObject().SetActive(false);
    StepFrames(10);
    EXPECT_NEAR(system->time(), 0.3f, 1e-5f);
    system->gameObject().SetActive(true);
    StepFrames(10);
    EXPECT_NEAR(system->time(), 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeReadsTheSettingsMadeAfterAddComponent) {
    ParticleSystem* quiet = MakeSystem(4);
    EXPECT_NE(quiet->GetComponent<ParticleSystemRenderer>(), nullptr) << "comes with its renderer";
    quiet->main().playOnAwake = false;
    // Asked before any frame has run: the answer already follows the changed flag, so adding the
    // component must not settle the matter.
    EXPECT_FALSE(quiet->isPlaying());
    StepFrames(5);
    EXPECT_TRUE(quiet->isStopped());
    EXPECT_EQ(quiet->particleCount(), 0);
    EXPECT_FALSE(quiet->IsAlive());
}

TEST_F(ParticleSystemTest, SimulateLeavesItPausedAndEmitPlaysOn) {
    // An effect made from a prefab: reset by a zero simulation, then given a burst by hand.
    ParticleSystem* system = MakeSystem(9);
    // With the rate and bursts off, the particles counted below come from Emit, which works
    // regardless of this flag.
    system->emission().enabled = false;
    system->Simulate(0.0f, true, true);
    EXPECT_TRUE(system->isPaused());
    EXPECT_EQ(system->particleCount(), 0);
    system->Emit(5);
    EXPECT_EQ(system->particleCount(), 5);
    // Emit ends the pause that Simulate left, so the next frame moves the particles.
    EXPECT_TRUE(system->isPlaying());
    const Vector3 start = system->particles()[0].position;
    StepFrames(1);
    EXPECT_NE(system->particles()[0].position, start);

    // A stopped system runs emitted particles out without emitting more.
    system->Stop();
    system->Clear();
    EXPECT_TRUE(system->isStopped());
    // Emission is enabled again so that isEmitting being false below comes from the stopped state
    // and not from this setting.
    system->emission().enabled = true;
    system->Emit(3);
    EXPECT_TRUE(system->isPlaying());
    EXPECT_FALSE(system->isEmitting());
    // Longer than the longest start lifetime of 1.1 s, so the three particles are certain to be
    // gone.
    StepSeconds(1.2);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isStopped());
    // Zero and negative counts add nothing.
    system->Emit(0);
    system->Emit(-4);
    EXPECT_EQ(system->particleCount(), 0);
    // Emitting by hand stops at maxParticles too.
    system->main().maxParticles = 6;
    system->Emit(20);
    EXPECT_EQ(system->particleCount(), 6);
}

TEST_F(ParticleSystemTest, SpaceGravityAndSpeedMoveParticlesAsSet) {
    struct Case {
        const char* name;
        ParticleSystemSimulationSpace space;
        float speed;
        Vector3 expectedAfterMove;
    };
    // Half the acceleration times the square of one second, about 284.5 units. At double speed two
    // seconds pass, and the fall grows with the square of the time to four times as much.
    const float fall = 0.5f * 9.81f * 58.0f;  // one second at gravity modifier 1
    const Case cases[] = {
        // Local particles are relative to the emitter and follow it; world ones stay.
        {"local", ParticleSystemSimulationSpace::Local, 1.0f, {0.0f, -fall, 0.0f}},
        {"world", ParticleSystemSimulationSpace::World, 1.0f, {10.0f, 20.0f - fall, 0.0f}},
        {"double speed",
         ParticleSystemSimulationSpace::World,
         2.0f,
         {10.0f, 20.0f - 4.0f * fall, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = GameObject::Create("emitter");
        object->transform().SetPosition({10.0f, 20.0f, 0.0f});
        auto* system = object->AddComponent<ParticleSystem>();
        system->main().simulationSpace = c.space;
        system->main().simulationSpeed = c.speed;
        // No start speed leaves gravity as the one thing that moves the particle.
        system->main().startSpeed = 0.0f;
        system->main().startLifetime = 10.0f;
        system->main().gravityModifier = 1.0f;
        system->emission().rateOverTime = 0.0f;
        // Emitted before the emitter moves. A world particle keeps the birthplace (10, 20, 0) as
        // its origin, while a local one is stored relative to the emitter and does not show the
        // jump to x = -500.
        system->Emit(1);
        object->transform().SetPosition({-500.0f, 0.0f, 0.0f});
        StepSeconds(1.0);
        ASSERT_EQ(system->particleCount(), 1);
        ExpectNear(system->particles()[0].position, c.expectedAfterMove, 0.05f);
        // Simulation speed also ages particles: at speed 2 one second takes 2 s off the 10 s
        // lifetime.
        EXPECT_NEAR(system->particles()[0].remainingLifetime, 10.0f - c.speed, 1e-4f);
        Object::DestroyImmediate(object);
    }
}

TEST_F(ParticleSystemTest, ColourOverLifetimeAndVelocityLimit) {
    GameObject* object = GameObject::Create("emitter");
    auto* system = object->AddComponent<ParticleSystem>();
    system->main().startLifetime = 2.0f;
    system->main().startSpeed = 100.0f;
    system->main().startColor = Color(1.0f, 0.5f, 1.0f, 1.0f);
    system->emission().rateOverTime = 0.0f;
    system->colorOverLifetime().color = Gradient(Color::white, Color(0.0f, 1.0f, 0.0f, 0.0f));
    system->Emit(1);
    // Half of the 2 s lifetime, which puts the particle at the middle of the gradient.
    system->Simulate(1.0f, false, false);
    const Particle& particle = system->particles()[0];
    // Off: the start colour; on: times the gradient at half its life.
    EXPECT_EQ(particle.GetCurrentColor(*system), Color(1.0f, 0.5f, 1.0f, 1.0f));
    system->colorOverLifetime().enabled = true;
    // The gradient's middle is (0.5, 1, 0.5, 0.5), and times the start colour (1, 0.5, 1, 1) that
    // gives 0.5 in each channel. The colour is worked out when asked for, so enabling the module
    // shows without another step.
    EXPECT_EQ(particle.GetCurrentColor(*system), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(particle.velocity.magnitude(), 100.0f, 1e-3f);

    // A full dampen holds particles at the limit; none leaves them be.
    system->limitVelocityOverLifetime().enabled = true;
    system->limitVelocityOverLifetime().limit = 30.0f;
    system->limitVelocityOverLifetime().dampen = 0.0f;
    system->Simulate(0.1f, false, false);
    EXPECT_NEAR(system->particles()[0].velocity.magnitude(), 100.0f, 1e-3f);
    system->limitVelocityOverLifetime().dampen = 1.0f;
    system->Simulate(0.1f, false, false);
    EXPECT_NEAR(system->particles()[0].velocity.magnitude(), 30.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, ParticlesCanBeReadChangedAndWrittenBack) {
    ParticleSystem* system = MakeSystem(11);
    // Rate and bursts would emit well over 20 particles in one second, so the system is sure to be
    // full and the later counts are exact.
    system->main().maxParticles = 20;
    system->main().startLifetime = 50.0f;
    system->Simulate(1.0f, false, true);
    ASSERT_EQ(system->particleCount(), 20);

    // A buffer smaller than the live count takes what fits.
    std::vector<Particle> small(5);
    EXPECT_EQ(system->GetParticles(small), 5);
    std::vector<Particle> buffer(static_cast<std::size_t>(system->main().maxParticles));
    const int n = system->GetParticles(buffer);
    ASSERT_EQ(n, 20);
    // Both reads copy from the front in the same order.
    EXPECT_EQ(small[4].position, buffer[4].position);
    for (int i = 0; i < n; ++i)
        buffer[static_cast<std::size_t>(i)].velocity = Vector3(0.0f, 0.0f, 0.0f);
    buffer[0].remainingLifetime = 0.0f;  // dies at the next step
    // Written back as a span of the n particles read, so the count passed in is what decides how
    // many the system holds.
    system->SetParticles(std::span<const Particle>(buffer.data(), static_cast<std::size_t>(n)));
    // With the first particle about to die, the second moves up to index 0, where its position is
    // looked for afterwards.
    const Vector3 held = system->particles()[1].position;
    system->main().gravityModifier = 0.0f;
    // Otherwise new particles would fill the freed place and hide the death.
    system->emission().enabled = false;
    system->Simulate(0.5f, false, false);
    EXPECT_EQ(system->particleCount(), 19);
    ExpectNear(system->particles()[0].position, held, 1e-4f);

    // More than the limit keeps the first maxParticles.
    std::vector<Particle> many(30);
    system->SetParticles(many);
    EXPECT_EQ(system->particleCount(), 20);
}

TEST_F(ParticleSystemTest, BadTimesAreRefused) {
    ParticleSystem* system = MakeSystem(12);
    system->Simulate(0.5f, false, true);
    const int count = system->particleCount();
    // Times that are not finite raise ArgumentException, while a finite but too large one raises
    // ArgumentOutOfRangeException. The check comes before any change, as the unchanged particle
    // count below confirms.
    EXPECT_THROW(system->Simulate(std::numeric_limits<float>::quiet_NaN()), ArgumentException);
    EXPECT_THROW(system->Simulate(std::numeric_limits<float>::infinity(), false, false),
                 ArgumentException);
    EXPECT_THROW(system->Simulate(1e6f, false, false), ArgumentOutOfRangeException);
    EXPECT_THROW(system->SetTime(std::numeric_limits<float>::quiet_NaN()), ArgumentException);
    EXPECT_EQ(system->particleCount(), count);
    system->Simulate(-3.0f, false, false);  // no time passes
    EXPECT_EQ(system->particleCount(), count);
    EXPECT_FLOAT_EQ(system->time(), 0.5f);
    // Time set past the cycle wraps when looping and holds at the end otherwise.
    system->SetTime(1.6f);
    // 1.6 s less two cycles of 0.7 s leaves 0.2 s.
    EXPECT_NEAR(system->time(), 0.2f, 1e-6f);
    system->main().loop = false;
    system->SetTime(1.6f);
    EXPECT_FLOAT_EQ(system->time(), 0.7f);
}

}  // namespace
}  // namespace engine
