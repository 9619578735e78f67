/*
 * Checks a component that waits until its particles have been emitted and have died, counts down a
 * delay, runs a callback and then destroys its object. Time advances in frames of 0.02 s, so waits
 * are measured by counting frames. The component goes away together with its object, so what
 * happened is read from outside it: a handle tells whether the object still exists, and a shared
 * counter tells how often the callback ran.
 */
#include "framework/effects/ParticleAutoDestroy.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/util/Debug.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

class ParticleAutoDestroyTest : public engine::EngineTest {
  protected:
    // An object whose system emits nothing by itself; particles live half a second.
    ParticleAutoDestroy* Make(float delay, bool withSystem = true) {
        engine::GameObject* object = engine::GameObject::Create("Effect");
        if (withSystem) {
            auto* system = object->AddComponent<engine::ParticleSystem>();
            system->main().playOnAwake = false;
            system->main().startLifetime = 0.5f;
            system->emission().rateOverTime = 0.0f;
        }
        auto* destroyer = object->AddComponent<ParticleAutoDestroy>();
        // Delay and callback are set after the component was added, so neither is in place yet
        // while AddComponent runs.
        destroyer->delay = delay;
        // Copies the shared pointer into the callback instead of capturing the fixture, so the
        // callback holds its own share of the counter.
        destroyer->onFinished = [finished = finished_] { ++*finished; };
        return destroyer;
    }

    // Shared with the callback, which may run as late as the engine's teardown.
    std::shared_ptr<int> finished_ = std::make_shared<int>(0);
};

TEST_F(ParticleAutoDestroyTest, WaitsForTheParticlesThenTheDelayThenFinishesOnce) {
    struct Case {
        float delay;
    };
    for (const Case c : {Case{0.0f}, Case{0.3f}, Case{1.0f}}) {
        SCOPED_TRACE(c.delay);
        *finished_ = 0;
        ParticleAutoDestroy* destroyer = Make(c.delay);
        // The handle becomes null when the object is destroyed, which a plain pointer could not
        // show.
        const engine::Handle<engine::GameObject> object = &destroyer->gameObject();

        // Not emitted yet: it keeps waiting, however long.
        StepSeconds(2.0);
        ASSERT_FALSE(object.IsNull());
        EXPECT_FALSE(destroyer->started);
        EXPECT_EQ(*finished_, 0);

        destroyer->particles = object->GetComponent<engine::ParticleSystem>();
        destroyer->particles->Emit(3);
        int frame = 0;
        int lastLiveFrame = 0;
        // The longest case needs about 25 frames for the particles and 50 for the delay. The limit
        // of 200 ends the loop if the object is not destroyed, and the assertion after it then
        // fails.
        while (!object.IsNull() && frame < 200) {
            StepFrames(1);
            ++frame;
            // The step may have destroyed the object and the component with it, so this has to
            // come before destroyer is read again.
            if (object.IsNull()) break;
            // Ends up as the last frame with a living particle, the point from which the delay is
            // measured.
            if (destroyer->particles->particleCount() > 0) lastLiveFrame = frame;
            EXPECT_TRUE(destroyer->started);
            EXPECT_EQ(*finished_, 0);
        }
        ASSERT_TRUE(object.IsNull()) << "never destroyed";
        EXPECT_EQ(*finished_, 1);
        // The particles die after 0.5 s (25 frames); the countdown then takes the delay, give
        // or take a frame of float rounding, and the destroy takes effect in its frame.
        EXPECT_GE(lastLiveFrame, 24);
        EXPECT_LE(lastLiveFrame, 26);
        // Turns frames back into seconds: a delay of 0.3 s is 15 frames. The upper margin of 0.07
        // s leaves room for three more.
        const float waited = static_cast<float>(frame - lastLiveFrame) * 0.02f;
        EXPECT_GE(waited, c.delay);
        EXPECT_LE(waited, c.delay + 0.07f);
    }
}

TEST_F(ParticleAutoDestroyTest, WithoutAParticleSystemItCountsTheDelayAtOnce) {
    ParticleAutoDestroy* destroyer = Make(0.2f, false);
    const engine::Handle<engine::GameObject> object = &destroyer->gameObject();
    // A delay of 0.2 s is 10 frames. After 5 the object must still exist, and after 15 it must be
    // gone.
    StepFrames(5);
    EXPECT_FALSE(object.IsNull());
    StepFrames(10);
    EXPECT_TRUE(object.IsNull());
    EXPECT_EQ(*finished_, 1);
}

TEST_F(ParticleAutoDestroyTest, AThrowingCallbackIsLoggedAndTheObjectStillGoes) {
    engine::LogCapture log;
    ParticleAutoDestroy* destroyer = Make(0.0f, false);
    const engine::Handle<engine::GameObject> object = &destroyer->gameObject();
    const auto finished = finished_;
    destroyer->onFinished = [finished] {
        // Counted before the throw, so the counter shows that the callback was entered. One count
        // and one logged exception over five frames mean that it was not tried again.
        ++*finished;
        throw std::runtime_error("finish failed");
    };
    StepFrames(5);
    EXPECT_TRUE(object.IsNull());
    EXPECT_EQ(*finished_, 1);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "finish failed"), 1);
}

}  // namespace
}  // namespace orvo
