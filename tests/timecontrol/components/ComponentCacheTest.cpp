/*
 * Covers the list of component timelines that a timeline builds for the components on its object:
 * its order, what a rebuild keeps, drops and adds, and what happens when a component is destroyed
 * or a build step throws. A component's timeline remembers the component's own values and writes
 * scaled ones into it, so a rebuild must reuse existing entries or it would take scaled values for
 * the originals. The tests compare entries by address to tell a kept one from a new one. The later
 * tests check that the frame step survives components that vanish and a rebuild started from
 * inside the step itself.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/physics2d/Rigidbody2D.h"
#include "engine/util/Debug.h"
#include "tests/timecontrol/components/ComponentTimelineTest.h"
#include "timecontrol/components/AnimationTimeline.h"
#include "timecontrol/components/AnimatorTimeline.h"
#include "timecontrol/components/AudioSourceTimeline.h"
#include "timecontrol/components/NavMeshAgentTimeline.h"
#include "timecontrol/components/TerrainTimeline.h"
#include "timecontrol/components/TrailRendererTimeline.h"
#include "timecontrol/components/WindZoneTimeline.h"
#include "timecontrol/physics/Rigidbody2DTimeline.h"
#include "timecontrol/recording/TransformTimeline.h"
#include "timecontrol/timeline/TimelineChild.h"

namespace timecontrol {
namespace {

using ComponentCacheTest = ComponentTimelineTest;

// The component timelines of a timeline by kind, to compare two builds.
std::vector<const ComponentTimelineInterface*> Kinds(const TimelineBase& timeline) {
    // The entries stand in build order, so the result can be compared element by element with the
    // built list. That works only for objects with a single audio source, since the getter returns
    // just the first. A kind that is absent shows up as null.
    return {timeline.GetAnimator(),      timeline.GetAnimation(), timeline.GetAudioSource(),
            timeline.GetNavMeshAgent(),  timeline.GetWindZone(),  timeline.GetTerrain(),
            timeline.GetTrailRenderer(), timeline.GetTransform()};
}

// Copies plain, non-owning pointers, so two equal results mean that the very same timelines
// survived in the same order.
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
    // No rigid body is among the kinds here, so recording the object's motion falls to the
    // transform's timeline.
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
        // The components hold stopped or reversed values at this point, such as a pitch of 0
        // instead of 1.5. A timeline made anew now would adopt that 0 as its base, and the sound
        // would stay silent at normal scale.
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
        // Each pass works on a rig of its own, and the scale is already back at 1 for the next
        // one.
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
    // Belongs to the second source. After the first source goes, this same timeline must move up
    // to the front of the list.
    AudioSourceTimeline* kept = timeline->GetAudioSources()[1];
    engine::Object::Destroy(first);
    // Lets the destruction take effect before new components are added and the list is rebuilt.
    StepFrames(1);
    auto* added = object->AddComponent<engine::AudioSource>();
    // This value is read when the rebuild creates the timeline, which makes it the base that
    // returns at scale 1.
    added->SetPitch(1.25f);
    auto* trail = object->AddComponent<engine::TrailRenderer>();
    trail->time = 3.0f;
    timeline->Rebuild();

    ASSERT_EQ(timeline->GetAudioSources().size(), 2u);
    EXPECT_EQ(timeline->GetAudioSource(), kept);
    EXPECT_EQ(timeline->GetAudioSources()[1]->GetComponent(), added);
    EXPECT_EQ(timeline->GetComponentTimelines().size(), 4u);  // two sources, trail, transform
    EXPECT_EQ(added->pitch(), 0.0f);
    // While time stands still the trail must not fade, so its lifetime becomes infinite. The 3
    // seconds set above come back at scale 1.
    EXPECT_EQ(trail->time, std::numeric_limits<float>::infinity());

    SetScale(1.0f);
    EXPECT_FLOAT_EQ(second->pitch(), 2.0f);
    EXPECT_FLOAT_EQ(added->pitch(), 1.25f);
    EXPECT_FLOAT_EQ(trail->time, 3.0f);
}

TEST_F(ComponentCacheTest, BuildingWhileStoppedOrReversedBuildsEveryKind) {
    for (float scale : {0.0f, -1.0f}) {
        SCOPED_TRACE(scale);
        // The scale is in force before the rig exists, so the component timelines are created
        // while stopped or reversed, not switched over later.
        SetScale(scale);
        Rig rig("rig");
        Timeline* timeline = AddTimeline(*rig.object);
        StepFrames(1);
        for (const ComponentTimelineInterface* kind : Kinds(*timeline))
            EXPECT_NE(kind, nullptr);
        EXPECT_EQ(timeline->GetComponentTimelines().size(), 8u);
        // The base of 1.5 has to be read before the scale is applied: the pitch becomes 0 or -1.5
        // here and returns to 1.5 afterwards.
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
    // Source and trail arrive after the list was first built, so only the rebuild below gives them
    // timelines. The animator's timeline already exists by then.
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetPitch(1.5f);
    auto* trail = object->AddComponent<engine::TrailRenderer>();
    // The audio source refuses a pitch of NaN, so its new timeline throws as it joins.
    timeline->SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    // Opened after the scale became NaN, so the single exception counted is the one raised during
    // the rebuild.
    engine::LogCapture log;
    EXPECT_NO_THROW(timeline->Rebuild());
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_TRUE(timeline->GetAudioSources().empty());
    ASSERT_NE(timeline->GetTrailRenderer(), nullptr);
    EXPECT_EQ(timeline->GetTrailRenderer()->GetComponent(), trail);
    // The animator comes before the failed audio source in build order, the trail and the
    // transform after it. Finding them in the list shows that the build went on past the failure.
    EXPECT_EQ(Listed(*timeline), (std::vector<const ComponentTimelineInterface*>{
                                     timeline->GetAnimator(), timeline->GetTrailRenderer(),
                                     timeline->GetTransform()}));

    SetScale(0.5f);
    // A kind that was left out is tried again at the next rebuild. With a usable scale the source
    // joins at 1.5 * 0.5 = 0.75.
    timeline->Rebuild();
    ASSERT_NE(timeline->GetAudioSource(), nullptr);
    EXPECT_FLOAT_EQ(source->pitch(), 0.75f);
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
}

// Shares one check among tests that destroy a component while its timeline still follows it.
class ComponentGoneTest : public ComponentTimelineTest {
  protected:
    // What a frame step must still do after a component under the timeline was destroyed:
    // follow scale changes, advance the time and run the occurrences.
    void ExpectTheFrameStepGoesOn(Timeline& timeline) {
        int ran = 0;
        // The occurrence refers to a local variable, so it must run before this method returns.
        // Ten frames make 0.2 s, well past the delay of 0.05 s. It has to run exactly once,
        // despite the changes of scale in between.
        timeline.PlanOneWay([&ran] { ++ran; }, 0.05f);
        const float before = timeline.GetTime();
        SetScale(0.5f);
        SetScale(-1.0f);
        SetScale(1.0f);
        StepFrames(10);
        EXPECT_GT(timeline.GetTime(), before);
        EXPECT_EQ(ran, 1);
    }
};

TEST_F(ComponentGoneTest, ADestroyedComponentsTimelineDropsOutAndTheFrameStepGoesOn) {
    // Pairs the component to destroy with the getter that must then return null. The lambdas spell
    // out their return types because they convert to these function pointers only if the types
    // match exactly.
    struct Case {
        const char* name;
        engine::Component* (*pick)(Rig&);
        const ComponentTimelineInterface* (*kind)(const Timeline&);
    };
    const Case cases[] = {
        {"animation", [](Rig& r) -> engine::Component* { return r.animation; },
         [](const Timeline& t) -> const ComponentTimelineInterface* { return t.GetAnimation(); }},
        {"animator", [](Rig& r) -> engine::Component* { return r.animator; },
         [](const Timeline& t) -> const ComponentTimelineInterface* { return t.GetAnimator(); }},
        {"agent", [](Rig& r) -> engine::Component* { return r.agent; },
         [](const Timeline& t) -> const ComponentTimelineInterface* {
             return t.GetNavMeshAgent();
         }},
        {"trail", [](Rig& r) -> engine::Component* { return r.trail; },
         [](const Timeline& t) -> const ComponentTimelineInterface* {
             return t.GetTrailRenderer();
         }},
        {"wind", [](Rig& r) -> engine::Component* { return r.wind; },
         [](const Timeline& t) -> const ComponentTimelineInterface* { return t.GetWindZone(); }},
        {"terrain", [](Rig& r) -> engine::Component* { return r.terrain; },
         [](const Timeline& t) -> const ComponentTimelineInterface* { return t.GetTerrain(); }},
        {"audio source", [](Rig& r) -> engine::Component* { return r.source; },
         [](const Timeline& t) -> const ComponentTimelineInterface* { return t.GetAudioSource(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig("rig");
        Timeline* timeline = AddTimeline(*rig.object);
        StepFrames(2);
        engine::LogCapture log;
        engine::Object::Destroy(c.pick(rig));
        StepFrames(1);
        ExpectTheFrameStepGoesOn(*timeline);
        EXPECT_EQ(c.kind(*timeline), nullptr);
        // The rig yields eight timelines, so seven remain: the one without its component leaves
        // the list, and the others stay.
        EXPECT_EQ(timeline->GetComponentTimelines().size(), 7u);
        for (const auto& entry : timeline->GetComponentTimelines())
            EXPECT_TRUE(entry->HasComponent());
        // A dropped component must be noticed before it is used. Touching it in a frame step or a
        // change of scale would show up here as an exception.
        EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
        engine::Object::Destroy(rig.object);
        StepFrames(1);
    }
}

TEST_F(ComponentGoneTest, ADestroyedBodyGivesWayToTheTransformsRecorder) {
    engine::GameObject* object = engine::GameObject::Create("body");
    auto* body = object->AddComponent<engine::Rigidbody2D>();
    Timeline* timeline = AddTimeline(*object);
    StepFrames(2);
    // While a body is present it does the recording, in place of the transform.
    ASSERT_EQ(timeline->GetRecorder(), timeline->GetRigidbody2D());
    engine::LogCapture log;
    engine::Object::Destroy(body);
    StepFrames(2);
    EXPECT_EQ(timeline->GetRigidbody2D(), nullptr);
    ASSERT_NE(timeline->GetTransform(), nullptr);
    EXPECT_EQ(timeline->GetRecorder(), timeline->GetTransform());
    // The transform's recorder takes over during the frame step and holds its first snapshot
    // already, so recording does not wait for a rebuild or a restart.
    EXPECT_EQ(timeline->GetTransform()->GetSnapshots().size(), 1u);  // started as it joined
    ExpectTheFrameStepGoesOn(*timeline);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(ComponentGoneTest, AChildsDestroyedComponentLeavesTheParentsFrameStepSound) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    Timeline* timeline = AddTimeline(*parent);
    engine::GameObject* child = engine::GameObject::Create("child");
    // The child is placed under its parent and given its source before the child timeline is
    // added, so that both are there when it sets itself up.
    child->transform().SetParent(&parent->transform());
    auto* source = child->AddComponent<engine::AudioSource>();
    auto* follower = child->AddComponent<TimelineChild>();
    StepFrames(2);
    ASSERT_NE(follower->GetAudioSource(), nullptr);
    engine::LogCapture log;
    engine::Object::Destroy(source);
    StepFrames(1);
    // Run on the parent's timeline, although the lost component belonged to the child: a stale
    // entry in the child must not disturb the parent's step.
    ExpectTheFrameStepGoesOn(*timeline);
    EXPECT_EQ(follower->GetAudioSource(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

// A component timeline whose update has the timeline build its list again, as a receiver of a
// message sent from a component timeline's update may.
class RebuildingProbe : public ComponentTimelineInterface {
  public:
    explicit RebuildingProbe(RebuildableTimeline& owner) : owner_(&owner) {}
    void Initialize() override {}
    void OnStartOrReEnable() override {}
    // The flag is cleared before the rebuild, so one request causes exactly one.
    void Update() override {
        if (rebuild) {
            rebuild = false;
            owner_->Rebuild();
        }
        // After a rebuild this writes to a probe that has already been dropped from the list. The
        // timeline must therefore keep old entries alive until the running step has finished with
        // them.
        ++updates;
    }
    void FixedUpdate() override {}
    void OnDisable() override {}
    void AdjustProperties() override {}

    bool rebuild = false;
    int updates = 0;

  private:
    // Not owned: the timeline holds the probe, so it outlives it.
    RebuildableTimeline* owner_;
};

class ProbedTimeline : public RebuildableTimeline {
  public:
    void CacheComponents() override {
        // The base class fills the list first and the probe goes in last. A probe has no component
        // by which a rebuild could recognise it, so each build makes a new one and points the
        // member at it.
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
    // Kept to compare its address later. Once the frame has run, this pointer must not be followed
    // any more.
    RebuildingProbe* dropped = timeline->probe;
    dropped->rebuild = true;
    StepFrames(1);  // the dropped probe finishes its update after the list was rebuilt
    ASSERT_NE(timeline->probe, dropped);
    // The old probe is gone from the list, and its replacement was added once, not twice.
    EXPECT_EQ(timeline->GetComponentTimelines().size(), 3u);  // source, transform, new probe
    StepFrames(3);
    // Exactly three updates in three frames: the new probe was not stepped in the frame that
    // created it, so the running step did not move on to the rebuilt list.
    EXPECT_EQ(timeline->probe->updates, 3);
    SetScale(0.5f);
    // The source still follows the scale after the rebuild, 1.5 * 0.5 = 0.75, so its base value
    // was kept.
    EXPECT_FLOAT_EQ(timeline->GetAudioSource()->GetComponent()->pitch(), 0.75f);
}

}  // namespace
}  // namespace timecontrol
