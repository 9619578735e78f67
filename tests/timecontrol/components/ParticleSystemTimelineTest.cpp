/*
 * Tests that a rewindable timeline shows a particle system by simulating it again from a fixed
 * seed up to a replay time, so the particles depend on that time alone. A test builds a seeded
 * emitter under a timeline on the world clock, steps frames at some scale and compares the
 * positions with those of a plainly simulated system or with ones noted earlier. The replay time
 * is read before a frame, because that frame is the one that shows it. Recorded emission and state
 * changes take part in the replay, and rewinding past them undoes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/util/Debug.h"
#include "tests/timecontrol/components/ComponentTimelineTest.h"
#include "timecontrol/components/ParticleSystemTimeline.h"
#include "timecontrol/components/ScaledParticleSystemTimeline.h"
#include "timecontrol/components/WindZoneTimeline.h"

namespace timecontrol {
namespace {

// Rig and reference emitters share this seed, so they draw the same random lifetimes and speeds
// and their positions can be compared one by one.
constexpr std::uint32_t kSeed = 1234;

// A looping emitter whose particles spread out, so positions tell apart two particle times.
engine::ParticleSystem* AddEmitter(engine::GameObject& object, bool playOnAwake = true) {
    auto* system = object.AddComponent<engine::ParticleSystem>();
    system->main().duration = 1.0f;
    system->main().startLifetime = engine::MinMaxValue(0.8f, 1.5f);
    system->main().startSpeed = engine::MinMaxValue(1.0f, 4.0f);
    system->main().playOnAwake = playOnAwake;
    system->emission().rateOverTime = 20.0f;
    // Automatic seeding is switched off, so that the emitter keeps the seed given next and two
    // emitters built here run alike.
    system->SetUseAutoRandomSeed(false);
    system->SetRandomSeed(kSeed);
    return system;
}

// The positions are copied out, so a result stays valid after the system steps on or its object is
// destroyed.
std::vector<engine::Vector3> Positions(const engine::ParticleSystem& system) {
    std::vector<engine::Vector3> positions;
    for (const engine::Particle& particle : system.particles())
        positions.push_back(particle.position);
    return positions;
}

void ExpectSameParticles(const std::vector<engine::Vector3>& actual,
                         const std::vector<engine::Vector3>& expected) {
    // A failed assertion leaves only this helper, not the calling test. It keeps the loop from
    // reading past the end of the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << i;
    }
}

class ParticleSystemTimelineTest : public ComponentTimelineTest {
  protected:
    // Within the fixture this hides the larger Rig of the shared header. The pointers do not own
    // what they point to, and particles goes stale once the timeline rebuilds its particle kind.
    struct Rig {
        engine::GameObject* object;
        engine::ParticleSystem* system;
        Timeline* timeline;
        ParticleSystemTimeline* particles;
    };

    Rig MakeRig(bool playOnAwake = true) {
        engine::GameObject* object = engine::GameObject::Create("emitter");
        // The emitter has to be in place before the timeline, which builds its component timelines
        // as it awakes.
        engine::ParticleSystem* system = AddEmitter(*object, playOnAwake);
        Timeline* timeline = AddTimeline(*object);
        // The cast gives null if the timeline built the other particle kind.
        auto* particles = dynamic_cast<ParticleSystemTimeline*>(timeline->GetParticleSystem());
        return {object, system, timeline, particles};
    }

    // The particles a system like the rig's shows after simulating to time from a start, with
    // emission switched at the given particle times.
    std::vector<engine::Vector3> Reference(float time,
                                           std::vector<std::pair<float, bool>> switches = {}) {
        engine::GameObject* object = engine::GameObject::Create("reference");
        engine::ParticleSystem* system = AddEmitter(*object);
        // Restarts the system at time zero. The later calls pass false for the restart and so add
        // to the time already simulated.
        system->Simulate(0.0f, true, true);
        float done = 0.0f;
        for (const auto& [at, on] : switches) {
            // Simulate takes a span, not a point in time, so the switches must come in ascending
            // order. For a switch at 0.6 and a time of 1.0 the steps are 0.6 and then 0.4.
            system->Simulate(at - done, true, false);
            system->emission().enabled = on;
            done = at;
        }
        system->Simulate(time - done, true, false);
        auto positions = Positions(*system);
        engine::Object::Destroy(object);
        return positions;
    }
};

TEST_F(ParticleSystemTimelineTest, TheKindFollowsRewindable) {
    Rig rig = MakeRig();
    ASSERT_NE(rig.particles, nullptr);
    rig.timeline->SetRewindable(false);
    // Fetched again, because a change of the flag replaces the particle timeline.
    auto* scaled = dynamic_cast<ScaledParticleSystemTimeline*>(rig.timeline->GetParticleSystem());
    ASSERT_NE(scaled, nullptr);
    SetScale(0.5f);
    // The kind that cannot rewind leaves the simulation to the engine and passes the scale on as
    // its simulation speed.
    EXPECT_FLOAT_EQ(rig.system->main().simulationSpeed, 0.5f);
    rig.timeline->SetRewindable(true);
    EXPECT_NE(dynamic_cast<ParticleSystemTimeline*>(rig.timeline->GetParticleSystem()), nullptr);
    // Exactly one particle system timeline is driven.
    int listed = 0;
    for (const auto& entry : rig.timeline->GetComponentTimelines())
        listed += dynamic_cast<ParticleTimelineInterface*>(entry.get()) != nullptr ? 1 : 0;
    EXPECT_EQ(listed, 1);
}

TEST_F(ParticleSystemTimelineTest, ParticleTimeFollowsTheScale) {
    struct Case {
        float scale;
        float perFrame;  // particle seconds per 0.02 s frame
    };
    for (const Case c :
         {Case{1.0f, 0.02f}, Case{0.5f, 0.01f}, Case{0.0f, 0.0f}, Case{-1.0f, -0.02f}}) {
        SCOPED_TRACE(c.scale);
        Rig rig = MakeRig();
        // One second of particle time, which leaves enough to rewind: the case at -1 goes back
        // only about a quarter of a second.
        StepFrames(50);
        SetScale(c.scale);
        // Read after SetScale, so the frames spent on changing the scale do not count. At 0.5 the
        // ten frames then add 0.1, at -1 they take away 0.2.
        const float before = rig.particles->GetSimulatedTime();
        const auto shown = Positions(*rig.system);
        StepFrames(10);
        EXPECT_NEAR(rig.particles->GetSimulatedTime() - before, 10 * c.perFrame, 1e-4f);
        if (c.scale == 0.0f) ExpectSameParticles(Positions(*rig.system), shown);
        // Whatever the scale, the frame shows the particles of the replay time.
        const float replay = rig.particles->GetReplayTime();
        StepFrames(1);
        ExpectSameParticles(Positions(*rig.system), Reference(replay));
        // The cases share the world clock, so it must run forward at 1 again before the next rig
        // is built.
        SetScale(1.0f);
        engine::Object::Destroy(rig.object);
    }
}

TEST_F(ParticleSystemTimelineTest, RewindingShowsTheParticlesOfTheEarlierTime) {
    Rig rig = MakeRig();
    std::vector<std::pair<float, std::vector<engine::Vector3>>> forward;
    for (int frame = 0; frame < 60; ++frame) {
        // Taken before the step, so each time is stored with the particles that the step shows for
        // it.
        const float replay = rig.particles->GetReplayTime();
        StepFrames(1);
        forward.emplace_back(replay, Positions(*rig.system));
    }
    // Without a fair number of particles the comparisons below would prove little.
    ASSERT_GT(rig.system->particleCount(), 10);
    SetScale(-1.0f);
    int matched = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const float replay = rig.particles->GetReplayTime();
        StepFrames(1);
        for (const auto& [time, positions] : forward) {
            // Times counted up and down differ by rounding. Frames lie 0.02 apart, so the
            // tolerance still matches no more than one stored frame.
            if (std::fabs(time - replay) > 1e-4f) continue;
            ExpectSameParticles(Positions(*rig.system), positions);
            ++matched;
        }
    }
    // Keeps the test from passing because no rewound frame met a stored one.
    EXPECT_GT(matched, 30);
}

TEST_F(ParticleSystemTimelineTest, RebuildingWhileTimeIsStoppedOrReversedBuildsEveryKind) {
    for (float scale : {0.0f, -1.0f}) {
        SCOPED_TRACE(scale);
        // Without play on awake the system is stopped, which is the state the rebuilt timeline has
        // to take over.
        Rig rig = MakeRig(false);
        // The wind zone joins after the timeline has awoken, so the rebuild has to pick it up too.
        rig.object->AddComponent<engine::WindZone>();
        StepFrames(2);
        SetScale(scale);
        // Each change of the flag builds the particle kind anew, at the current scale.
        rig.timeline->SetRewindable(false);
        rig.timeline->SetRewindable(true);
        auto* particles = dynamic_cast<ParticleSystemTimeline*>(rig.timeline->GetParticleSystem());
        ASSERT_NE(particles, nullptr);
        EXPECT_NE(particles, rig.particles);
        EXPECT_TRUE(particles->IsStopped());
        // A new timeline begins its record with one state event, even when it is built while time
        // stands still or runs back.
        EXPECT_EQ(particles->GetStateEvents().size(), 1u);
        EXPECT_NE(rig.timeline->GetWindZone(), nullptr);
        // Play is refused with a warning while time does not run forward.
        particles->Play(false);
        EXPECT_TRUE(particles->IsStopped());
        SetScale(1.0f);
        engine::Object::Destroy(rig.object);
    }
}

TEST_F(ParticleSystemTimelineTest, TheReplayStopsAtTheReplayTime) {
    Rig rig = MakeRig();
    StepFrames(25);
    rig.particles->SetEnableEmission(false);
    // About 0.5, after 25 frames of 0.02, and so later than the 0.2 the test goes back to.
    const float off = rig.particles->GetSimulatedTime();
    StepFrames(10);
    // Back to before the switch: the switch recorded later is not replayed.
    rig.particles->SetTime(0.2f);
    StepFrames(1);
    ASSERT_LT(0.2f, off);
    ExpectSameParticles(Positions(*rig.system), Reference(0.2f));
}

TEST_F(ParticleSystemTimelineTest, AWrappedReplayKeepsTheEventsInItsBase) {
    keeper().SetParticleLoopLimit(2);
    Rig rig = MakeRig();
    while (rig.particles->GetSimulatedTime() < 2.5f)
        StepFrames(1);
    // About 2.5, which puts the switch 0.5 into a replay that begins at particle time 2.
    const float off = rig.particles->GetSimulatedTime();
    rig.particles->SetEnableEmission(false);
    while (rig.particles->GetSimulatedTime() < 3.0f)
        StepFrames(1);
    const float replay = rig.particles->GetReplayTime();
    // Shows that the replay has wrapped: at particle time 3 it stands near 3 - 2 = 1, where an
    // unwrapped one would be near 3.
    ASSERT_LT(replay, 1.5f);
    StepFrames(1);
    // The replay begins at particle time 2, so the switch falls at off - 2 into it.
    ExpectSameParticles(Positions(*rig.system), Reference(replay, {{off - 2.0f, false}}));
}

TEST_F(ParticleSystemTimelineTest, RewindingPastAStopRestoresTheState) {
    Rig rig = MakeRig();
    StepFrames(20);
    rig.particles->Stop(false);
    // Emission has ended but particles are still alive, so the state is not yet Stopped.
    EXPECT_EQ(rig.particles->GetState(), ParticleState::Stopping);
    StepFrames(20);
    SetScale(-1.0f);
    // The stop came at about 0.4 and the rewind starts at about 0.8. These 25 frames take off 0.5,
    // which ends before the stop.
    StepFrames(25);
    EXPECT_EQ(rig.particles->GetState(), ParticleState::Playing);
    // The stop now lies in the future, so its event must be gone, or playing forward would stop
    // the system again.
    for (const EmissionEvent& event : rig.particles->GetEmissionEvents())
        EXPECT_NE(event.kind, EmissionEventKind::StoppedEmitting);
}

TEST_F(ParticleSystemTimelineTest, ANonLoopingSystemStopsOnceItsParticlesAreGone) {
    engine::GameObject* object = engine::GameObject::Create("burst");
    engine::ParticleSystem* system = AddEmitter(*object);
    system->main().loop = false;
    system->main().duration = 0.4f;
    // The last particle is born by 0.4 and gone by 0.6. The 30 frames further down reach about
    // 1.0, well past that.
    system->main().startLifetime = 0.2f;
    auto* particles =
        dynamic_cast<ParticleSystemTimeline*>(AddTimeline(*object)->GetParticleSystem());
    while (particles->GetSimulatedTime() < 0.4f)
        StepFrames(1);
    EXPECT_EQ(particles->GetState(), ParticleState::Stopping);
    StepFrames(30);
    EXPECT_EQ(particles->GetState(), ParticleState::Stopped);
    EXPECT_FALSE(particles->IsAlive(false));
}

TEST_F(ParticleSystemTimelineTest, AnAutomaticSeedIsFixedOnce) {
    engine::GameObject* object = engine::GameObject::Create("auto");
    // AddEmitter is not used here because it fixes the seed itself.
    auto* system = object->AddComponent<engine::ParticleSystem>();
    ASSERT_TRUE(system->useAutoRandomSeed());
    AddTimeline(*object);
    EXPECT_FALSE(system->useAutoRandomSeed());
    // The chosen seed is never zero and stays below the largest signed 32-bit value.
    EXPECT_GE(system->randomSeed(), 1u);
    EXPECT_LE(system->randomSeed(), 2147483646u);
    // A fixed seed is kept.
    Rig rig = MakeRig();
    EXPECT_EQ(rig.system->randomSeed(), kSeed);
}

}  // namespace
}  // namespace timecontrol
