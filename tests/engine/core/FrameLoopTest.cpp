/*
 * Tests the frame loop: how real time becomes scaled time and fixed steps, in which order the
 * phases of a frame run, and when destroyed objects, posted work and hooks take effect. Components
 * and hooks record what they see while a frame runs, and the test compares the records afterwards.
 * The fixture supplies one running engine with frames of 0.02 s. Tests that need a fresh clock, or
 * two engines in turn, create their own HeadlessRuntime.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessRuntime.h"
#include "engine/util/Debug.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using FrameLoopTest = EngineTest;
using Entries = std::vector<std::string>;

// Copies the clock from inside a fixed step, since the same Time calls answer differently once the
// step is over.
struct FixedCounter : MonoBehaviour {
    int fixedSteps = 0;
    float deltaInFixed = 0.0f;
    double timeInFixed = 0.0;
    bool flagInFixed = false;
    void FixedUpdate() override {
        ++fixedSteps;
        deltaInFixed = Time::deltaTime();
        timeInFixed = Time::timeAsDouble();
        flagInFixed = Time::inFixedTimeStep();
    }
};

TEST(FrameLoopTimeTest, DeltaTimeIsTheCappedRealDeltaTimesTheScale) {
    struct Case {
        double realDelta;
        float timeScale;
        float deltaTime;
        int fixedSteps;
    };
    // A frame counts as at most 1/3 s of game time: 0.5 s real gives 1/3, which holds 16 whole
    // steps of 0.02 s. The cap comes before the scale.
    const Case cases[] = {
        {0.02, 1.0f, 0.02f, 1}, {0.02, 2.0f, 0.04f, 2},
        {0.02, 0.5f, 0.01f, 0},  // half a step: it comes in the next frame
        {0.02, 0.0f, 0.0f, 0},  {0.5, 1.0f, 1.0f / 3.0f, 16},
        {-1.0, 1.0f, 0.0f, 0},  // a clock that went backwards gives an empty frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realDelta);
        SCOPED_TRACE(c.timeScale);
        // A new engine for each case, so no time or partial step carries over. It ends with the
        // loop body, because a second one cannot be made while the first exists.
        HeadlessRuntime engine;
        auto* counter = GameObject::Create("counter")->AddComponent<FixedCounter>();
        Time::SetTimeScale(c.timeScale);
        engine.StepOnce(c.realDelta);
        const double real = c.realDelta > 0 ? c.realDelta : 0.0;
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.deltaTime);
        // The unscaled delta is not capped: the frame of 0.5 s reports 0.5 here while deltaTime is
        // 1/3.
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), static_cast<float>(real));
        EXPECT_NEAR(Time::timeAsDouble(), c.deltaTime, 1e-6);
        EXPECT_NEAR(Time::unscaledTime(), real, 1e-6);
        EXPECT_EQ(counter->fixedSteps, c.fixedSteps);
    }
}

TEST_F(FrameLoopTest, FixedStepsSeeTheFixedDeltaAndTime) {
    auto* counter = GameObject::Create("counter")->AddComponent<FixedCounter>();
    StepFrames(3);
    EXPECT_EQ(counter->fixedSteps, 3);
    EXPECT_FLOAT_EQ(counter->deltaInFixed, Time::fixedDeltaTime());
    // Inside a step the ordinary time calls give the fixed clock, and the flag is set for the
    // length of the step alone.
    EXPECT_NEAR(counter->timeInFixed, Time::fixedTime(), 1e-6);
    EXPECT_TRUE(counter->flagInFixed);
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(FrameLoopTest, FixedStepsPerFrameAreBoundedAndTheBacklogDropped) {
    auto* counter = GameObject::Create("counter")->AddComponent<FixedCounter>();
    Time::SetTimeScale(100.0f);
    engine_.StepOnce(0.5);  // 33 scaled seconds: 1666 steps due
    // A frame runs at most 100 fixed steps. The other 1566 are dropped, not carried over, so the
    // next frame at normal scale runs its single step.
    EXPECT_EQ(counter->fixedSteps, 100);
    counter->fixedSteps = 0;
    Time::SetTimeScale(1.0f);
    StepFrames(1);
    EXPECT_EQ(counter->fixedSteps, 1);
}

TEST_F(FrameLoopTest, FrameCountAndRealTimeFollowTheFrames) {
    struct Probe : MonoBehaviour {
        std::vector<int> frames;
        void Update() override { frames.push_back(Time::frameCount()); }
    };
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    EXPECT_EQ(Time::frameCount(), 0);
    StepFrames(3);
    // The count goes up when a frame is over, so the first Update sees 0 and the total after three
    // frames is 3.
    EXPECT_EQ(probe->frames, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 0.06, 1e-9);
    // Moves the real clock without a frame: 0.06 + 1.5 = 1.56. The unscaled time belongs to the
    // frames and stays at 0.06.
    runtime().AdvanceRealtime(1.5);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 1.56, 1e-9);
    EXPECT_NEAR(Time::unscaledTime(), 0.06, 1e-6);
}

TEST_F(FrameLoopTest, TimeSettersRefuseValuesThatBreakTheClock) {
    EXPECT_THROW(Time::SetTimeScale(-1.0f), ArgumentOutOfRangeException);
    // NaN compares false with everything, so a check for values below 0 alone would let it
    // through.
    EXPECT_THROW(Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN()),
                 ArgumentOutOfRangeException);
    EXPECT_THROW(Time::SetFixedDeltaTime(0.0f), ArgumentOutOfRangeException);
    EXPECT_THROW(Time::SetMaximumDeltaTime(-0.1f), ArgumentOutOfRangeException);
    // The refused calls left the scale as it was. Zero is allowed for the scale, where it stops
    // time, but not for the fixed step.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FrameLoopTest, TimedDestroyWaitsForScaledTime) {
    struct Case {
        float timeScale;
        double realSeconds;
        bool alive;
    };
    const Case cases[] = {
        {1.0f, 0.08, true},                     // 0.08 of 0.1 s
        {1.0f, 0.1, false}, {0.5f, 0.1, true},  // 0.05 s of scaled time
        {0.5f, 0.2, false}, {0.0f, 5.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        SCOPED_TRACE(c.realSeconds);
        Time::SetTimeScale(c.timeScale);
        Handle<GameObject> object(GameObject::Create("doomed"));
        // The deadline of 0.1 s is in scaled time: at half scale 0.1 s real is 0.05 s and the
        // object lives, 0.2 s real reaches it, and at scale 0 it never comes.
        Object::Destroy(object.Get(), 0.1f);
        StepSeconds(c.realSeconds);
        EXPECT_EQ(static_cast<bool>(object), c.alive);
        // Some cases end with the object alive and its timer running; it is removed before the
        // next case changes the scale.
        Object::DestroyImmediate(object.Get());
    }
}

TEST_F(FrameLoopTest, TimedDestroyIsPendingFromTheCallUntilTheDeadline) {
    // A pool must not hand out again what is scheduled to go: from Destroy(obj, t) on, the
    // object, its children and its components read as pending.
    struct Case {
        const char* what;
        bool destroyObject;  // else the component alone
    };
    struct Pooled : MonoBehaviour {};
    for (const Case c : {Case{"game object", true}, Case{"component", false}}) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("pooled");
        auto* component = parent->AddComponent<Pooled>();
        GameObject* child = GameObject::Create("child");
        child->transform().SetParent(&parent->transform());
        Handle<GameObject> parentHandle(parent);
        Handle<Pooled> componentHandle(component);
        EXPECT_FALSE(component->IsPendingDestroy());
        // The two pointer types have no common type for the conditional, so one side is cast to
        // Object*.
        Object::Destroy(c.destroyObject ? static_cast<Object*>(parent) : component, 0.1f);
        EXPECT_TRUE(component->IsPendingDestroy());
        // Destroying the object marks its component and child as well. Destroying the component
        // marks neither its object nor the child.
        EXPECT_EQ(parent->IsPendingDestroy(), c.destroyObject);
        EXPECT_EQ(child->IsPendingDestroy(), c.destroyObject);
        // Two stretches of 0.06 s put one check before the deadline of 0.1 s and the other after
        // it, at 0.12 s.
        StepSeconds(0.06);
        // An assertion that ends the test here, because the next line goes through the handle.
        ASSERT_TRUE(componentHandle);
        EXPECT_TRUE(componentHandle->IsPendingDestroy());
        StepSeconds(0.06);
        EXPECT_FALSE(componentHandle);
        EXPECT_EQ(static_cast<bool>(parentHandle), !c.destroyObject);
        if (parentHandle) Object::DestroyImmediate(parentHandle.Get());
    }
    // A plain Destroy after a timed one does not wait for the timed one's deadline.
    Handle<GameObject> object(GameObject::Create("doomed"));
    Object::Destroy(object.Get(), 5.0f);
    Object::Destroy(object.Get());
    StepFrames(1);
    EXPECT_FALSE(object);
}

TEST_F(FrameLoopTest, PhasesRunInFrameOrder) {
    Entries order;
    struct Probe : MonoBehaviour {
        Entries* order = nullptr;
        void FixedUpdate() override { order->push_back("FixedUpdate"); }
        void Update() override { order->push_back("Update"); }
        void LateUpdate() override { order->push_back("LateUpdate"); }
        void OnGUI(const GuiEvent& event) override {
            order->push_back("OnGUI " + std::to_string(event.keyCode));
        }
        void OnDestroy() override { order->push_back("OnDestroy"); }
    };
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    probe->order = &order;
    const auto hook = [&](FramePhase phase, const char* name) {
        // The name is copied because it is a parameter that is gone when the hook runs; the list
        // is taken by reference and must outlive the frame.
        runtime().AddHook(phase, [&order, name] { order.push_back(name); });
    };
    // Registered out of frame order, so the result shows the order of the phases and not that of
    // registration.
    hook(FramePhase::Gui, "Gui");
    hook(FramePhase::BeginFrame, "BeginFrame");
    hook(FramePhase::EndOfFrame, "EndOfFrame");
    hook(FramePhase::FixedStep, "FixedStep");
    hook(FramePhase::Render, "Render");
    runtime().AddHook(FramePhase::BeginFrame, [&] {
        runtime().QueueGuiEvent({GuiEventType::KeyDown, 32});
        // Destroyed at the start of the frame, the probe still gets all its callbacks; OnDestroy
        // comes last, after the EndOfFrame hooks. The key event queued here is delivered in the
        // same frame.
        Object::Destroy(&probe->gameObject());
    });
    Runtime::PostToMainThread([&] { order.push_back("work"); });
    StepFrames(1);
    EXPECT_EQ(order,
              (Entries{"BeginFrame", "work", "FixedUpdate", "FixedStep", "Update", "LateUpdate",
                       "Render", "OnGUI 32", "Gui", "EndOfFrame", "OnDestroy"}));
}

TEST_F(FrameLoopTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    std::thread poster([&] {
        Runtime::PostToMainThread([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
    });
    // After the join the work is surely queued, so runs being 0 shows that posting does not run
    // it.
    poster.join();
    EXPECT_EQ(runs, 0);
    // The second frame shows that the work is taken off the queue and not run again.
    StepFrames(2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, mainThread);
}

TEST(FrameLoopQueueTest, WorkLeftByAnEndedRuntimeNeverRunsInTheNext) {
    int runs = 0;
    {
        HeadlessRuntime first;
        // Posting goes through a static call, not through this engine object. Work still waiting
        // when the engine ends is discarded, which matters because it may refer to things that are
        // gone.
        Runtime::PostToMainThread([&] { ++runs; });
    }
    HeadlessRuntime second;
    second.StepFrames(1);
    EXPECT_EQ(runs, 0);
}

TEST_F(FrameLoopTest, HooksThatThrowAreLoggedAndMayRemoveThemselves) {
    LogCapture log;
    int calls = 0;
    int id = 0;
    // The hook reads id when it runs, after AddHook has returned and the number is stored; hence
    // the reference and the earlier declaration.
    id = runtime().AddHook(FramePhase::Render, [&] {
        ++calls;
        runtime().RemoveHook(id);
        throw InvalidOperationException("hook failed");
    });
    int later = 0;
    runtime().AddHook(FramePhase::Render, [&] { ++later; });
    StepFrames(3);
    EXPECT_EQ(calls, 1);
    // Neither the exception nor the removal during the phase makes the next hook miss a call.
    EXPECT_EQ(later, 3);
    EXPECT_EQ(log.Count(LogType::Exception, "hook failed"), 1);
}

TEST_F(FrameLoopTest, StepRefusesReentryAndUseAfterShutdown) {
    LogCapture log;
    // The nested Step throws inside the hook, where it is logged like any other hook failure, and
    // the outer frame finishes.
    runtime().AddHook(FramePhase::Render, [&] { runtime().Step(0.02); });
    StepFrames(1);
    EXPECT_EQ(log.Count(LogType::Exception, "inside a frame"), 1);
    runtime().Shutdown();
    EXPECT_THROW(StepFrames(1), InvalidOperationException);
    // Shutting down does not make room for another runtime while the first object still exists.
    EXPECT_THROW(Runtime second, InvalidOperationException);
}

}  // namespace
}  // namespace engine
