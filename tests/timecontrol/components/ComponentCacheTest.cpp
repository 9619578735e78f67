#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/util/Debug.h"
#include "tests/timecontrol/components/ComponentTimelineTest.h"
#include "timecontrol/components/AnimationTimeline.h"
#include "timecontrol/components/AnimatorTimeline.h"
#include "timecontrol/components/AudioSourceTimeline.h"
#include "timecontrol/components/NavMeshAgentTimeline.h"
#include "timecontrol/components/TerrainTimeline.h"
#include "timecontrol/components/TrailRendererTimeline.h"
#include "timecontrol/components/WindZoneTimeline.h"
#include "timecontrol/recording/TransformTimeline.h"

namespace timecontrol {
namespace {

using ComponentCacheTest = ComponentTimelineTest;

// The component timelines of a timeline by kind, to compare two builds.
std::vector<const ComponentTimelineInterface*> Kinds(const TimelineBase& timeline) {
    return {timeline.GetAnimator(),      timeline.GetAnimation(), timeline.GetAudioSource(),
            timeline.GetNavMeshAgent(),  timeline.GetWindZone(),  timeline.GetTerrain(),
            timeline.GetTrailRenderer(), timeline.GetTransform()};
}

std::vector<const ComponentTimelineInterface*> Listed(const TimelineBase& timeline) {
    std::vector<const ComponentTimelineInterface*> listed;
    for (const auto& entry : timeline.GetComponentTimelines())
        listed.push_back(entry.get());
    return listed;
}

TEST_F(ComponentCacheTest, OneTimelinePerKindInBuildOrder) {
    Rig rig("rig");
    Timeline* timeline = AddTimeline(*rig.object);
    // Animator, animation, audio sources, agent, wind, terrain, trail, then the recorder.
    EXPECT_EQ(Listed(*timeline), Kinds(*timeline));
    for (const ComponentTimelineInterface* kind : Kinds(*timeline))
        EXPECT_NE(kind, nullptr);
    EXPECT_EQ(timeline->GetAnimator()->GetComponent(), rig.animator);
    EXPECT_EQ(timeline->GetAudioSource()->GetComponent(), rig.source);
    EXPECT_EQ(timeline->GetRecorder(), timeline->GetTransform());
}

TEST_F(ComponentCacheTest, RebuildingWhileStoppedOrReversedKeepsTimelinesAndTheirBaseValues) {
    for (float scale : {0.0f, -1.0f}) {
        SCOPED_TRACE(scale);
        Rig rig("rig");
        auto* timeline = AddTimeline<RebuildableTimeline>(*rig.object);
        StepFrames(2);
        SetScale(scale);
        const auto before = Listed(*timeline);
        timeline->Rebuild();
        EXPECT_EQ(Listed(*timeline), before);
        EXPECT_EQ(Kinds(*timeline), before);

        // Forward again, every component is back at its own values, not the stopped ones.
        SetScale(1.0f);
        EXPECT_FLOAT_EQ(rig.source->pitch(), 1.5f);
        EXPECT_FLOAT_EQ(rig.animator->speed(), 2.0f);
        EXPECT_FLOAT_EQ(rig.animation->states()[0].speed, 2.0f);
        EXPECT_FLOAT_EQ(rig.agent->speed, 4.0f);
        EXPECT_FLOAT_EQ(rig.trail->time, 2.0f);
        EXPECT_FLOAT_EQ(rig.wind->windTurbulence, 2.0f);
        EXPECT_FLOAT_EQ(rig.wind->windPulseMagnitude, 0.25f);
        engine::Object::Destroy(rig.object);
    }
}

TEST_F(ComponentCacheTest, RebuildingDropsGoneComponentsAndTheNewOnesJoinTheCurrentScale) {
    engine::GameObject* object = engine::GameObject::Create("band");
    auto* first = object->AddComponent<engine::AudioSource>();
    auto* second = object->AddComponent<engine::AudioSource>();
    second->SetPitch(2.0f);
    auto* timeline = AddTimeline<RebuildableTimeline>(*object);
    SetScale(0.0f);
    AudioSourceTimeline* kept = timeline->GetAudioSources()[1];
    engine::Object::Destroy(first);
    StepFrames(1);
    auto* added = object->AddComponent<engine::AudioSource>();
    added->SetPitch(1.25f);
    auto* trail = object->AddComponent<engine::TrailRenderer>();
    trail->time = 3.0f;
    timeline->Rebuild();

    ASSERT_EQ(timeline->GetAudioSources().size(), 2u);
    EXPECT_EQ(timeline->GetAudioSource(), kept);
    EXPECT_EQ(timeline->GetAudioSources()[1]->GetComponent(), added);
    EXPECT_EQ(timeline->GetComponentTimelines().size(), 4u);  // two sources, trail, transform
    EXPECT_EQ(added->pitch(), 0.0f);
    EXPECT_EQ(trail->time, std::numeric_limits<float>::infinity());

    SetScale(1.0f);
    EXPECT_FLOAT_EQ(second->pitch(), 2.0f);
    EXPECT_FLOAT_EQ(added->pitch(), 1.25f);
    EXPECT_FLOAT_EQ(trail->time, 3.0f);
}

TEST_F(ComponentCacheTest, BuildingWhileStoppedOrReversedBuildsEveryKind) {
    for (float scale : {0.0f, -1.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        Rig rig("rig");
        Timeline* timeline = AddTimeline(*rig.object);
        StepFrames(1);
        for (const ComponentTimelineInterface* kind : Kinds(*timeline))
            EXPECT_NE(kind, nullptr);
        EXPECT_EQ(timeline->GetComponentTimelines().size(), 8u);
        EXPECT_FLOAT_EQ(rig.source->pitch(), 1.5f * scale);
        SetScale(1.0f);
        EXPECT_FLOAT_EQ(rig.source->pitch(), 1.5f);
        EXPECT_FLOAT_EQ(rig.animator->speed(), 2.0f);
        engine::Object::Destroy(rig.object);
    }
}

TEST_F(ComponentCacheTest, AKindThatThrowsWhileBuiltIsLeftOutAndTheOthersAreBuilt) {
    engine::GameObject* object = engine::GameObject::Create("odd");
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetSpeed(2.0f);
    auto* timeline = AddTimeline<RebuildableTimeline>(*object);
    StepFrames(2);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetPitch(1.5f);
    auto* trail = object->AddComponent<engine::TrailRenderer>();
    // The audio source refuses a pitch of NaN, so its new timeline throws as it joins.
    timeline->SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    engine::LogCapture log;
    EXPECT_NO_THROW(timeline->Rebuild());
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_TRUE(timeline->GetAudioSources().empty());
    ASSERT_NE(timeline->GetTrailRenderer(), nullptr);
    EXPECT_EQ(timeline->GetTrailRenderer()->GetComponent(), trail);
    EXPECT_EQ(Listed(*timeline), (std::vector<const ComponentTimelineInterface*>{
                                     timeline->GetAnimator(), timeline->GetTrailRenderer(),
                                     timeline->GetTransform()}));

    SetScale(0.5f);
    timeline->Rebuild();
    ASSERT_NE(timeline->GetAudioSource(), nullptr);
    EXPECT_FLOAT_EQ(source->pitch(), 0.75f);
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
}

// A component timeline whose update has the timeline build its list again, as a receiver of a
// message sent from a component timeline's update may.
class RebuildingProbe : public ComponentTimelineInterface {
  public:
    explicit RebuildingProbe(RebuildableTimeline& owner) : owner_(&owner) {}
    void Initialize() override {}
    void OnStartOrReEnable() override {}
    void Update() override {
        if (rebuild) {
            rebuild = false;
            owner_->Rebuild();
        }
        ++updates;
    }
    void FixedUpdate() override {}
    void OnDisable() override {}
    void AdjustProperties() override {}

    bool rebuild = false;
    int updates = 0;

  private:
    RebuildableTimeline* owner_;
};

class ProbedTimeline : public RebuildableTimeline {
  public:
    void CacheComponents() override {
        RebuildableTimeline::CacheComponents();
        probe = AddComponentTimeline(std::make_unique<RebuildingProbe>(*this));
    }
    RebuildingProbe* probe = nullptr;
};

TEST_F(ComponentCacheTest, ARebuildFromInsideTheFrameStepLeavesTheStepSound) {
    engine::GameObject* object = engine::GameObject::Create("probed");
    object->AddComponent<engine::AudioSource>()->SetPitch(1.5f);
    auto* timeline = AddTimeline<ProbedTimeline>(*object);
    StepFrames(2);
    RebuildingProbe* dropped = timeline->probe;
    dropped->rebuild = true;
    StepFrames(1);  // the dropped probe finishes its update after the list was rebuilt
    ASSERT_NE(timeline->probe, dropped);
    EXPECT_EQ(timeline->GetComponentTimelines().size(), 3u);  // source, transform, new probe
    StepFrames(3);
    EXPECT_EQ(timeline->probe->updates, 3);
    SetScale(0.5f);
    EXPECT_FLOAT_EQ(timeline->GetAudioSource()->GetComponent()->pitch(), 0.75f);
}

}  // namespace
}  // namespace timecontrol
