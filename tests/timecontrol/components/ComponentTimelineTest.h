#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/NavMeshAgent.h"
#include "engine/anim/Terrain.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/anim/WindZone.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/timeline/Timeline.h"

namespace timecontrol {

// A timeline whose component timelines a test can build again, as a change of the particle
// kind does.
class RebuildableTimeline : public Timeline {
  public:
    void Rebuild() { CacheComponents(); }
};

// An object with one of every component kind a timeline scales, at known values.
struct Rig {
    explicit Rig(const char* name) : object(engine::GameObject::Create(name)) {
        animation = object->AddComponent<engine::Animation>();
        for (const char* state : {"walk", "run"}) {
            animation->AddClip(std::make_shared<engine::AnimationClip>(state), state);
            animation->states().back().speed = 2.0f;
        }
        animator = object->AddComponent<engine::Animator>();
        animator->SetSpeed(2.0f);
        agent = object->AddComponent<engine::NavMeshAgent>();
        agent->speed = 4.0f;
        agent->angularSpeed = 100.0f;
        trail = object->AddComponent<engine::TrailRenderer>();
        trail->time = 2.0f;
        wind = object->AddComponent<engine::WindZone>();
        wind->windMain = 3.0f;
        wind->windTurbulence = 2.0f;
        wind->windPulseFrequency = 0.5f;
        wind->windPulseMagnitude = 0.25f;
        terrain = object->AddComponent<engine::Terrain>();
        terrain->terrainData->wavingGrassSpeed = 0.75f;
        source = object->AddComponent<engine::AudioSource>();
        source->SetPitch(1.5f);
    }

    engine::GameObject* object;
    engine::Animation* animation;
    engine::Animator* animator;
    engine::NavMeshAgent* agent;
    engine::TrailRenderer* trail;
    engine::WindZone* wind;
    engine::Terrain* terrain;
    engine::AudioSource* source;
};

class ComponentTimelineTest : public TimeControlTest {
  protected:
    // Add a timeline on the world clock to an object whose components are already in place (the
    // timeline builds its component timelines as it awakes).
    template <class T = Timeline>
    T* AddTimeline(engine::GameObject& object) {
        auto* timeline = object.AddComponent<T>();
        timeline->SetMode(TimelineMode::Global);
        timeline->SetGlobalClockKey(std::string(WorldClockKey));
        return timeline;
    }
    // Put the world clock at the scale and step until every timeline has taken it.
    void SetScale(float scale) {
        clock(WorldClockKey).LerpTimeScale(scale, 0.0f);
        StepFrames(2);
    }
};

}  // namespace timecontrol
