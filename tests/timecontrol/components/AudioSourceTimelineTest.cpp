/*
 * Checks that an audio source's pitch is its base pitch times the timeline's scale, so that the
 * sound slows, holds or runs backward with time. The base pitch is taken from the source when its
 * timeline is built and can later be changed only through that timeline without being lost at the
 * next scale change. The tests read pitch and play position, and the last one covers several
 * sources on one object.
 */
#include "timecontrol/components/AudioSourceTimeline.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/util/Exceptions.h"
#include "tests/timecontrol/components/ComponentTimelineTest.h"

namespace timecontrol {
namespace {

class AudioSourceTimelineTest : public ComponentTimelineTest {
  protected:
    // A silent four-second clip: the test reads where the sound is, not what it sounds like.
    static std::shared_ptr<engine::AudioClip> Clip() {
        // One channel at 8000 samples per second, so 4 * 8000 samples last four seconds.
        return engine::AudioClip::Create("quiet", 1, 8000, std::vector<float>(4 * 8000, 0.0f));
    }
};

// A row holds the pitch wanted for a scale, given a base pitch of 1.5, and the speed at which the
// play position must then move.
struct PitchCase {
    float scale;
    float pitch;
    float secondsPerSecond;  // how far the sound moves per second of real time
};

TEST_F(AudioSourceTimelineTest, PitchFollowsTheScaleAndTheSoundHoldsOrRunsBack) {
    const PitchCase cases[] = {
        {1.0f, 1.5f, 1.5f},
        {0.5f, 0.75f, 0.75f},
        {0.0f, 0.0f, 0.0f},
        {-1.0f, -1.5f, -1.5f},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.scale);
        engine::GameObject* object = engine::GameObject::Create("speaker");
        auto* source = object->AddComponent<engine::AudioSource>();
        source->SetClip(Clip());
        // Set before the timeline is added, so that 1.5 becomes the base value that the scale
        // multiplies.
        source->SetPitch(1.5f);
        AddTimeline(*object);
        // Starting in the middle of the clip leaves room both ways: ten frames move the position
        // by 0.3 s, to 2.3 or to 1.7.
        source->SetTime(2.0f);
        source->Play();
        SetScale(c.scale);
        EXPECT_FLOAT_EQ(source->pitch(), c.pitch);
        const float before = source->time();
        StepFrames(10);
        EXPECT_NEAR(source->time() - before, 0.2f * c.secondsPerSecond, 0.005f);
        // At scale 0 the source keeps playing with a pitch of 0. It is not paused or stopped, so
        // it needs no restart when time goes on.
        EXPECT_TRUE(source->isPlaying());
        // The next pass must build its timeline at normal scale again, not at the one tested here.
        SetScale(1.0f);
        engine::Object::Destroy(object);
    }
}

TEST_F(AudioSourceTimelineTest, SettingTheBasePitchRescalesAtOnce) {
    engine::GameObject* object = engine::GameObject::Create("speaker");
    auto* source = object->AddComponent<engine::AudioSource>();
    Timeline* timeline = AddTimeline(*object);
    SetScale(0.0f);
    AudioSourceTimeline* pitch = timeline->GetAudioSource();
    ASSERT_NE(pitch, nullptr);
    // While stopped, only the stored base changes: the source itself gets 2 * 0 = 0.
    pitch->SetPitch(2.0f);
    EXPECT_EQ(source->pitch(), 0.0f);
    EXPECT_THROW(pitch->SetPitch(std::numeric_limits<float>::infinity()),
                 engine::ArgumentException);
    // The refused infinity leaves the earlier base of 2 in place, which then gives 2 * 0.5 = 1 at
    // half scale.
    EXPECT_EQ(pitch->GetPitch(), 2.0f);
    SetScale(0.5f);
    EXPECT_EQ(source->pitch(), 1.0f);
}

TEST_F(AudioSourceTimelineTest, EverySourceOfTheObjectGetsItsOwnTimeline) {
    engine::GameObject* object = engine::GameObject::Create("band");
    std::vector<engine::AudioSource*> sources;
    // Different base pitches show whether each timeline scales its own source: at -0.5 the three
    // must read -0.5, -1 and -1.5.
    for (float pitch : {1.0f, 2.0f, 3.0f}) {
        sources.push_back(object->AddComponent<engine::AudioSource>());
        sources.back()->SetPitch(pitch);
    }
    Timeline* timeline = AddTimeline(*object);
    ASSERT_EQ(timeline->GetAudioSources().size(), 3u);
    EXPECT_EQ(timeline->GetAudioSource(), timeline->GetAudioSources().front());
    SetScale(-0.5f);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(timeline->GetAudioSources()[i]->GetComponent(), sources[i]);
        EXPECT_FLOAT_EQ(sources[i]->pitch(), -0.5f * static_cast<float>(i + 1));
    }
}

}  // namespace
}  // namespace timecontrol
