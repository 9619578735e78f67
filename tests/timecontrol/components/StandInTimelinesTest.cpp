/*
 * Tests the component timelines that scale animation, agents, trails and wind. Each takes its
 * component's value as the base when the timeline awakes and writes a scaled value to the
 * component as the time scale changes. The components therefore get their values first, then the
 * timeline is added and then the scale is set. Other tests cover bases changed later through the
 * timeline, and the cases where a scale of zero or mixed speeds need a rule of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/NavMeshAgent.h"
#include "engine/anim/Terrain.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/anim/WindZone.h"
#include "engine/util/Debug.h"
#include "tests/timecontrol/components/ComponentTimelineTest.h"
#include "timecontrol/components/AnimationTimeline.h"
#include "timecontrol/components/NavMeshAgentTimeline.h"
#include "timecontrol/components/TerrainTimeline.h"
#include "timecontrol/components/TrailRendererTimeline.h"
#include "timecontrol/components/WindZoneTimeline.h"

namespace timecontrol {
namespace {

// The component values expected at one scale, worked out from the bases that Rig sets. Unless
// noted at the field, a value is its base times the scale, sign included: the agent's 4 becomes 2
// at 0.5 and -4 at -1.
struct StandInCase {
    float scale;
    float stateSpeed;
    // Stays at zero for a negative scale, whereas the animation states do run backwards.
    float animatorSpeed;
    float agentSpeed;
    float agentAngular;
    // Divided by the size of the scale, so a trail keeps its length when its object slows down: 2
    // / 0.5 = 4, and 1 at both 2 and -2. A scale of zero gives infinity, so the trail does not
    // fade.
    float trailTime;
    // Grows with the square of the scale and keeps its sign: 2 * 0.5 * 0.5 = 0.5, and -8 at -2.
    float turbulence;
    float pulseFrequency;
    // Takes only the sign of the scale, never its size; zero counts as positive.
    float pulseMagnitude;
};

using StandInTimelinesTest = ComponentTimelineTest;

TEST_F(StandInTimelinesTest, EveryComponentKindFollowsTheScale) {
    const float inf = std::numeric_limits<float>::infinity();
    const StandInCase cases[] = {
        {1.0f, 2.0f, 2.0f, 4.0f, 100.0f, 2.0f, 2.0f, 0.5f, 0.25f},
        {0.5f, 1.0f, 1.0f, 2.0f, 50.0f, 4.0f, 0.5f, 0.25f, 0.25f},
        {2.0f, 4.0f, 4.0f, 8.0f, 200.0f, 1.0f, 8.0f, 1.0f, 0.25f},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, inf, 0.0f, 0.0f, 0.25f},
        {-1.0f, -2.0f, 0.0f, -4.0f, -100.0f, 2.0f, -2.0f, -0.5f, -0.25f},
        {-2.0f, -4.0f, 0.0f, -8.0f, -200.0f, 1.0f, -8.0f, -1.0f, -0.25f},
    };
    for (const StandInCase& c : cases) {
        SCOPED_TRACE(c.scale);
        Rig rig("rig");
        Timeline* timeline = AddTimeline(*rig.object);
        SetScale(c.scale);
        // Makes sure that the timeline has reached the scale, as the values below mean nothing
        // otherwise.
        ASSERT_EQ(timeline->GetTimeScale(), c.scale);
        for (const engine::AnimationState& state : rig.animation->states())
            EXPECT_FLOAT_EQ(state.speed, c.stateSpeed);
        EXPECT_FLOAT_EQ(rig.animator->speed(), c.animatorSpeed);
        EXPECT_FLOAT_EQ(rig.agent->speed, c.agentSpeed);
        EXPECT_FLOAT_EQ(rig.agent->angularSpeed, c.agentAngular);
        EXPECT_EQ(rig.trail->time, c.trailTime);
        EXPECT_FLOAT_EQ(rig.wind->windTurbulence, c.turbulence);
        EXPECT_FLOAT_EQ(rig.wind->windPulseFrequency, c.pulseFrequency);
        EXPECT_FLOAT_EQ(rig.wind->windPulseMagnitude, c.pulseMagnitude);
        // The main wind strength is not scaled at all.
        EXPECT_EQ(rig.wind->windMain, 3.0f);
        // The grass is remembered, not rescaled.
        EXPECT_EQ(timeline->GetTerrain()->GetGrassWavingSpeed(), 0.75f);
        EXPECT_EQ(rig.terrain->terrainData->wavingGrassSpeed, 0.75f);
        SetScale(1.0f);
        engine::Object::Destroy(rig.object);
    }
}

TEST_F(StandInTimelinesTest, BaseValuesSetOnTheTimelineApplyAtTheCurrentScale) {
    Rig rig("rig");
    Timeline* timeline = AddTimeline(*rig.object);
    SetScale(0.5f);
    // No frame is stepped after these setters, so each has to write the scaled value to its
    // component itself.
    timeline->GetAnimation()->SetSpeed(3.0f);
    timeline->GetNavMeshAgent()->SetSpeed(10.0f);
    timeline->GetNavMeshAgent()->SetAngularSpeed(60.0f);
    timeline->GetTrailRenderer()->SetTrailTime(1.0f);
    timeline->GetWindZone()->SetWindTurbulence(4.0f);
    timeline->GetWindZone()->SetWindPulseFrequency(2.0f);
    timeline->GetWindZone()->SetWindPulseMagnitude(1.0f);
    // The second state is checked to show that the speed goes to more than the first: 3 * 0.5 =
    // 1.5.
    EXPECT_FLOAT_EQ(rig.animation->states()[1].speed, 1.5f);
    EXPECT_FLOAT_EQ(rig.agent->speed, 5.0f);
    EXPECT_FLOAT_EQ(rig.agent->angularSpeed, 30.0f);
    EXPECT_FLOAT_EQ(rig.trail->time, 2.0f);
    // The square again: 4 * 0.5 * 0.5 = 1. The trail above is divided instead, 1 / 0.5 = 2.
    EXPECT_FLOAT_EQ(rig.wind->windTurbulence, 1.0f);
    EXPECT_FLOAT_EQ(rig.wind->windPulseFrequency, 1.0f);
    EXPECT_FLOAT_EQ(rig.wind->windPulseMagnitude, 1.0f);
}

TEST_F(StandInTimelinesTest, ATrailWithoutTimeStaysWithoutOneWhenTimeStops) {
    engine::GameObject* object = engine::GameObject::Create("spark");
    auto* trail = object->AddComponent<engine::TrailRenderer>();
    trail->time = 0.0f;
    AddTimeline(*object);
    SetScale(0.0f);
    // Zero divided by a scale of zero would be NaN, so a base of zero has to stay zero instead of
    // following the rule that gives infinity.
    EXPECT_EQ(trail->time, 0.0f);
}

TEST_F(StandInTimelinesTest, AnimationStatesOfMixedSpeedsWarnPerChangeAndTheLastWins) {
    // A warning is due where a speed differs from the one before it, not for each distinct speed.
    // In the last case 1 to 2 and 2 to 1 make two warnings, and the final 1 becomes the base.
    // Without states the base is 1.
    const struct {
        std::vector<float> speeds;
        int warnings;
        float base;
    } cases[] = {
        {{}, 0, 1.0f},
        {{3.0f}, 0, 3.0f},
        {{1.0f, 1.0f, 2.0f, 2.0f, 1.0f}, 2, 1.0f},
    };
    for (const auto& c : cases) {
        engine::GameObject* object = engine::GameObject::Create("dancer");
        auto* animation = object->AddComponent<engine::Animation>();
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            const std::string name = "state" + std::to_string(i);
            animation->AddClip(std::make_shared<engine::AnimationClip>(name), name);
            animation->states().back().speed = c.speeds[i];
        }
        // The capture starts before the timeline is added, because the warnings come while it
        // builds its component timelines.
        engine::LogCapture log;
        Timeline* timeline = AddTimeline(*object);
        EXPECT_EQ(log.Count(engine::LogType::Warning, "dancer"), c.warnings) << c.speeds.size();
        EXPECT_EQ(timeline->GetAnimation()->GetSpeed(), c.base) << c.speeds.size();
        engine::Object::Destroy(object);
    }
}

TEST_F(StandInTimelinesTest, AnAgentStopsOnceWhenTimeStops) {
    engine::GameObject* object = engine::GameObject::Create("walker");
    auto* agent = object->AddComponent<engine::NavMeshAgent>();
    AddTimeline(*object);
    StepFrames(2);
    agent->velocity = engine::Vector3(1.0f, 0.0f, 0.0f);
    SetScale(0.5f);
    // Slowing down scales the agent's speed but leaves its present velocity alone.
    EXPECT_EQ(agent->velocity, engine::Vector3(1.0f, 0.0f, 0.0f));
    SetScale(0.0f);
    EXPECT_EQ(agent->velocity, engine::Vector3());
    // Pushed while time stands still, it is not stopped again.
    agent->velocity = engine::Vector3(2.0f, 0.0f, 0.0f);
    // The stop belongs to the change to zero, so further frames at zero must not clear the
    // velocity.
    StepFrames(3);
    EXPECT_EQ(agent->velocity, engine::Vector3(2.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace timecontrol
