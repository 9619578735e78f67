/*
 * Tests how coroutines fit into the frame loop and the life of the objects that own them. Ticker
 * supplies endless coroutines whose counters show which ones were resumed, and the runtime's Count
 * shows how many are still held. Tests start them, step frames of 0.02 s, and change, stop or
 * destroy the owner in between. The order in which waits resume is checked by a probe that writes
 * into a shared list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/util/Debug.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using CoroutineIntegrationTest = EngineTest;
using Entries = std::vector<std::string>;

// Counts the resumptions of one endless coroutine of each kind of wait.
struct Ticker : MonoBehaviour {
    int frames = 0;
    int scaled = 0;
    int realtime = 0;
    int updates = 0;
    int fixedUpdates = 0;

    Coroutine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            // Counting comes after the wait because StartCoroutine runs the body up to its first
            // co_await at once. A coroutine that has just started therefore still reads 0.
            ++frames;
        }
    }
    // 0.09 rather than 0.1: the float 0.1f lies above 0.1, one frame of 0.02 s too late.
    Coroutine EveryScaledTenth() {
        for (;;) {
            // Four frames make 0.08 s, too little, so the wait ends with the fifth: one tick for
            // every five frames at scale 1.
            co_await WaitForSeconds(0.09f);
            ++scaled;
        }
    }
    Coroutine EveryRealTenth() {
        for (;;) {
            co_await WaitForSecondsRealtime(0.09f);
            ++realtime;
        }
    }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

// Each ticker adds exactly three to the runtime's count, which the tests below rely on. The
// coroutines use the ticker's members, so they must not be resumed after it is gone.
Ticker* MakeTicker(const char* name = "ticker") {
    auto* ticker = GameObject::Create(name)->AddComponent<Ticker>();
    ticker->StartCoroutine(ticker->EveryFrame());
    ticker->StartCoroutine(ticker->EveryScaledTenth());
    ticker->StartCoroutine(ticker->EveryRealTenth());
    return ticker;
}

TEST_F(CoroutineIntegrationTest, DeactivatingStopsCoroutinesAtOnceDisablingDoesNot) {
    Ticker* ticker = MakeTicker();
    StepFrames(1);
    EXPECT_EQ(ticker->frames, 1);
    EXPECT_EQ(runtime().coroutines().Count(), 3);

    ticker->SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(ticker->frames, 3);  // disabled, still running
    // Update stops while the component is disabled, so the one call is from the first frame; the
    // coroutine went on to 3.
    EXPECT_EQ(ticker->updates, 1);

    ticker->SetEnabled(true);
    ticker->gameObject().SetActive(false);
    // No frame is stepped in between: deactivating removes the coroutines within the call.
    EXPECT_EQ(runtime().coroutines().Count(), 0);
    ticker->gameObject().SetActive(true);
    StepFrames(2);
    EXPECT_EQ(ticker->frames, 3);  // reactivation does not bring them back
    EXPECT_EQ(ticker->updates, 3);
}

TEST_F(CoroutineIntegrationTest, DeactivatingAParentStopsTheChildrensCoroutines) {
    GameObject* parent = GameObject::Create("parent");
    Ticker* ticker = MakeTicker("child");
    // The coroutines are already running when the child is attached, and SetActive is called on
    // the parent alone.
    ticker->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_EQ(runtime().coroutines().Count(), 0);
}

TEST_F(CoroutineIntegrationTest, DestroyStopsCoroutinesWithTheObject) {
    Ticker* ticker = MakeTicker();
    // The raw pointer dangles once the object is destroyed; the handle can still be asked and then
    // reads false.
    Handle<Ticker> handle(ticker);
    StepFrames(1);
    Object::Destroy(&ticker->gameObject());
    EXPECT_EQ(runtime().coroutines().Count(), 3);  // alive until the end of the frame
    StepFrames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(runtime().coroutines().Count(), 0);
    StepFrames(1);  // nothing resumes into the freed component (asan watches)

    // Destroying only the component stops its coroutines too.
    Ticker* other = MakeTicker("other");
    Object::Destroy(other);
    StepFrames(1);
    EXPECT_EQ(runtime().coroutines().Count(), 0);
}

TEST_F(CoroutineIntegrationTest, AtTimeScaleZeroOnlyScaledWaitsAndFixedStepsStop) {
    struct Case {
        float timeScale;
        int scaled;
        int realtime;
        int fixedUpdates;
    };
    // 0.5 s is 25 frames. At half scale a frame adds 0.01 s, so a wait of 0.09 s takes nine or ten
    // frames and 2 fit in; the fixed steps get 0.25 s, which holds 12 whole ones of 0.02 s.
    const Case cases[] = {
        {1.0f, 5, 5, 25},
        {0.0f, 0, 5, 0},
        {0.5f, 2, 5, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Time::SetTimeScale(c.timeScale);
        Ticker* ticker = MakeTicker();
        StepSeconds(0.5);
        EXPECT_EQ(ticker->frames, 25);
        EXPECT_EQ(ticker->updates, 25);
        EXPECT_EQ(ticker->realtime, c.realtime);
        EXPECT_EQ(ticker->scaled, c.scaled);
        EXPECT_EQ(ticker->fixedUpdates, c.fixedUpdates);
        // The rounds share one runtime, so each removes its ticker at once and the next starts
        // with fresh counters.
        Object::DestroyImmediate(&ticker->gameObject());
    }
}

TEST_F(CoroutineIntegrationTest, CoroutinesResumeAtTheirPointsOfTheFrame) {
    Entries order;
    struct Probe : MonoBehaviour {
        Entries* order = nullptr;
        void FixedUpdate() override { order->push_back("FixedUpdate"); }
        void Update() override { order->push_back("Update"); }
        void LateUpdate() override { order->push_back("LateUpdate"); }
        Coroutine Run() {
            order->push_back("started");
            // Resumes after the FixedUpdate calls of the step, before Update.
            co_await WaitForFixedUpdate{};
            order->push_back("after fixed");
            // This wait begins in the fixed step, ahead of Update in the same frame, yet it is not
            // served there; it resumes after the Update calls of the second frame.
            co_await NextFrame{};
            order->push_back("next frame");
            // Resumes after Render but before the hooks of the EndOfFrame phase.
            co_await WaitForEndOfFrame{};
            order->push_back("end of frame");
        }
    };
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    // Must be set before StartCoroutine, which runs Run up to its first wait and so writes through
    // the pointer at once.
    probe->order = &order;
    runtime().AddHook(FramePhase::Render, [&] { order.push_back("Render"); });
    runtime().AddHook(FramePhase::EndOfFrame, [&] { order.push_back("EndOfFrame hook"); });
    probe->StartCoroutine(probe->Run());
    EXPECT_EQ(order, (Entries{"started"}));
    order.clear();
    StepFrames(1);
    // A next-frame wait begun during a frame resumes in the following one.
    EXPECT_EQ(order, (Entries{"FixedUpdate", "after fixed", "Update", "LateUpdate", "Render",
                              "EndOfFrame hook"}));
    order.clear();
    StepFrames(1);
    EXPECT_EQ(order, (Entries{"FixedUpdate", "Update", "next frame", "LateUpdate", "Render",
                              "end of frame", "EndOfFrame hook"}));
}

TEST_F(CoroutineIntegrationTest, StartOnAnInactiveObjectIsRefusedWithAnError) {
    LogCapture log;
    Ticker* ticker = MakeTicker();
    ticker->gameObject().SetActive(false);
    const CoroutineHandle handle = ticker->StartCoroutine(ticker->EveryFrame());
    // The caller gets a null handle instead of an exception, and the error names the object. The
    // count of 0 also covers the three coroutines that deactivation stopped.
    EXPECT_TRUE(handle.IsNull());
    EXPECT_EQ(log.Count(LogType::Error, "'ticker' is inactive"), 1);
    EXPECT_EQ(runtime().coroutines().Count(), 0);
}

TEST_F(CoroutineIntegrationTest, StopCoroutineAndStopAllCoroutinesAffectOnlyTheirTargets) {
    Ticker* first = MakeTicker("first");
    Ticker* second = MakeTicker("second");
    const CoroutineHandle extra = first->StartCoroutine(first->EveryFrame());
    first->StopCoroutine(extra);
    // Stopping an empty handle changes nothing. The count goes from 7 to 6 through the extra
    // coroutine alone.
    first->StopCoroutine({});
    EXPECT_FALSE(runtime().coroutines().IsRunning(extra));
    EXPECT_EQ(runtime().coroutines().Count(), 6);
    first->StopAllCoroutines();
    EXPECT_EQ(runtime().coroutines().Count(), 3);
    StepFrames(1);
    EXPECT_EQ(first->frames, 0);
    EXPECT_EQ(second->frames, 1);
}

TEST_F(CoroutineIntegrationTest, ExceptionInACoroutineIsLoggedAndEndsOnlyThatCoroutine) {
    LogCapture log;
    struct Faulty : MonoBehaviour {
        Coroutine Fail() {
            co_await NextFrame{};
            throw InvalidOperationException("coroutine failed");
        }
    };
    auto* faulty = GameObject::Create("faulty")->AddComponent<Faulty>();
    faulty->StartCoroutine(faulty->Fail());
    Ticker* ticker = MakeTicker();
    StepFrames(2);
    // The exception is logged once, in the first frame. The faulty coroutine is dropped, and the
    // ticker's three go on in that same frame and the next.
    EXPECT_EQ(log.Count(LogType::Exception, "coroutine failed"), 1);
    EXPECT_EQ(ticker->frames, 2);
    EXPECT_EQ(runtime().coroutines().Count(), 3);
}

}  // namespace
}  // namespace engine
