/*
 * Covers a mixer parsed from text: its tree of groups, its snapshots and its exposed parameters.
 * Most checks read levels in decibels straight from the mixer, after a snapshot transition or a
 * SetFloat and some real time. One test plays a source through a group and measures the recording,
 * and others cover ownership, parse errors and loading through Resources.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "tests/support/AudioEngineTest.h"

namespace engine {
namespace {

// Each group after the master names its parent, which must already be declared. A level that a
// snapshot leaves out is 0 dB in it, so going from SourceB to SourceA brings Effects back from -10
// to 0.
constexpr const char* kMixerText = R"(# music cross-fade under a master
group Master
group Music Master
group MusicA Music
group MusicB Music
group Effects Master
expose MasterVolume Master
expose MusicVolume Music
expose SoundVolume Effects
snapshot SourceA MusicB=-80
snapshot SourceB MusicA=-80 Effects=-10
)";

class AudioMixerTest : public AudioEngineTest {
  protected:
    std::shared_ptr<AudioMixer> mixer_ = AudioMixer::Parse("Main", kMixerText);
};

float Level(const AudioMixer& mixer, const char* parameter) {
    float decibels = 0.0f;
    // The check makes a misspelt parameter fail the test instead of passing as a level of 0.
    EXPECT_TRUE(mixer.GetFloat(parameter, decibels));
    return decibels;
}

TEST_F(AudioMixerTest, StartsInTheFirstSnapshot) {
    const auto musicB = mixer_->FindMatchingGroups("MusicB");
    ASSERT_EQ(musicB.size(), 1u);
    EXPECT_EQ(mixer_->GroupLevel(musicB[0]->index()), -80.0f);
    // -80 dB counts as silence: the gain is exactly 0, not the 0.0001 that the decibel formula
    // gives.
    EXPECT_EQ(musicB[0]->EffectiveGain(), 0.0f);
    // The search matches more than the exact name: Music, MusicA and MusicB.
    EXPECT_EQ(mixer_->FindMatchingGroups("Music").size(), 3u);
    EXPECT_EQ(Level(*mixer_, "MusicVolume"), 0.0f);
}

TEST_F(AudioMixerTest, SnapshotTransitionMovesLevelsLinearlyInRealTimeAtTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    engine_.SetFrameDelta(0.25);
    const auto effects = mixer_->FindMatchingGroups("Effects")[0];
    const auto musicA = mixer_->FindMatchingGroups("MusicA")[0];
    mixer_->FindSnapshot("SourceB")->TransitionTo(1.0f);
    for (const double at : {0.25, 0.5, 0.75, 1.0, 1.5}) {
        SCOPED_TRACE(at);
        StepFrames(1);
        // Each pass steps one frame of 0.25 s. After the second, progress is 0.5, so Effects is at
        // -5 dB and MusicA at -40 dB; once the second is over, progress stays at 1. The path is
        // linear in decibels, not in gain.
        const float progress = static_cast<float>(std::min(at, 1.0));
        EXPECT_NEAR(Level(*mixer_, "SoundVolume"), -10.0f * progress, 1e-4f);
        EXPECT_EQ(mixer_->GroupLevel(effects->index()), Level(*mixer_, "SoundVolume"));
        EXPECT_NEAR(mixer_->GroupLevel(musicA->index()), -80.0f * progress, 1e-4f);
    }
}

TEST_F(AudioMixerTest, ATransitionStartsFromWhereTheLevelsAre) {
    const auto effects = mixer_->FindMatchingGroups("Effects")[0];
    mixer_->FindSnapshot("SourceB")->TransitionTo(1.0f);
    // Real time moves the transition without a frame being stepped. Halfway from 0 to -10 dB is
    // -5, and the next transition starts there, so half of its way back to 0 is -2.5.
    runtime().AdvanceRealtime(0.5);
    mixer_->FindSnapshot("SourceA")->TransitionTo(1.0f);
    EXPECT_NEAR(mixer_->GroupLevel(effects->index()), -5.0f, 1e-4f);
    runtime().AdvanceRealtime(0.5);
    EXPECT_NEAR(mixer_->GroupLevel(effects->index()), -2.5f, 1e-4f);
    // A duration of 0 applies the levels within the call, with no time passing.
    mixer_->FindSnapshot("SourceB")->TransitionTo(0.0f);
    EXPECT_EQ(mixer_->GroupLevel(effects->index()), -10.0f);
}

TEST_F(AudioMixerTest, ExposedParametersOverrideSnapshotsUntilCleared) {
    EXPECT_TRUE(mixer_->SetFloat("MusicVolume", -30.0f));
    // SourceB would put Music at 0 dB, but the value set by hand wins over it.
    mixer_->FindSnapshot("SourceB")->TransitionTo(0.0f);
    EXPECT_EQ(Level(*mixer_, "MusicVolume"), -30.0f);
    // Levels are capped at +20 dB, so 50 is accepted and reads back as 20.
    EXPECT_TRUE(mixer_->SetFloat("MusicVolume", 50.0f));
    EXPECT_EQ(Level(*mixer_, "MusicVolume"), 20.0f);
    EXPECT_TRUE(mixer_->ClearFloat("MusicVolume"));
    EXPECT_EQ(Level(*mixer_, "MusicVolume"), 0.0f);
}

TEST_F(AudioMixerTest, UnknownNamesFailQuietly) {
    float decibels = 7.0f;
    EXPECT_FALSE(mixer_->GetFloat("NoSuchVolume", decibels));
    // A failed read overwrites the output with 0 rather than leaving the 7 in it.
    EXPECT_EQ(decibels, 0.0f);
    EXPECT_FALSE(mixer_->SetFloat("NoSuchVolume", 1.0f));
    EXPECT_EQ(mixer_->FindSnapshot("NoSuchSnapshot"), nullptr);
    EXPECT_TRUE(mixer_->FindMatchingGroups("NoSuchGroup").empty());
}

TEST_F(AudioMixerTest, ALevelOfPlusTwentyDecibelsIsTenTimesLouder) {
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(SineClip(440.0, 0.02f));
    source->SetLoop(true);
    source->SetOutputAudioMixerGroup(mixer_->FindMatchingGroups("MusicA")[0]);
    source->Play();
    StepSeconds(0.3);
    // The source plays into MusicA, whose parent is Music, so the parent's level reaches it.
    // Amplitude grows by 10^(20/20) = 10.
    mixer_->SetFloat("MusicVolume", 20.0f);
    StepSeconds(0.3);
    mixer_->SetFloat("MasterVolume", -80.0f);
    StepSeconds(0.3);

    const WaveSamples wave = Played();
    // Each stage lasts 0.3 s; the spans leave out 0.05 s at both ends so that a change of level
    // does not blur the measurement.
    const double unity = WaveSpan(wave.left, wave.rate, 0.05, 0.25).Rms();
    EXPECT_GT(unity, 0.001);
    EXPECT_NEAR(WaveSpan(wave.left, wave.rate, 0.35, 0.55).Rms() / unity, 10.0, 0.2);
    EXPECT_LT(WaveSpan(wave.left, wave.rate, 0.65, 0.85).Rms(), 1e-6);
}

TEST_F(AudioMixerTest, HoldingAGroupOrSnapshotKeepsItsMixerAlive) {
    auto group = mixer_->FindMatchingGroups("Effects")[0];
    auto snapshot = mixer_->FindSnapshot("SourceB");
    std::weak_ptr<AudioMixer> weak = mixer_;
    // The fixture holds a share of the mixer too, so it has to let go before the weak pointer says
    // anything about the group and the snapshot.
    mixer_.reset();
    EXPECT_FALSE(weak.expired());
    snapshot->TransitionTo(0.0f);
    EXPECT_EQ(group->audioMixer().GroupLevel(group->index()), -10.0f);
}

TEST_F(AudioMixerTest, MalformedTextNamesTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines count from 1, and the expected text need only occur somewhere in the message. The two
    // expose lines name different parameters for one group, which is refused at the second.
    for (const Case& c : {
             Case{"", "needs at least its master group"},
             Case{"group Master\ngroup Music Nowhere\n", "line 2: no group named 'Nowhere'"},
             Case{"group Master\nsnapshot Loud Master=loud\n", "line 2: 'loud' is not a level"},
             Case{"group Master\nexpose A Master\nexpose B Master\n", "line 3"},
             Case{"group Master\ngroup Master Master\n", "line 2: group 'Master' again"},
             Case{"group Master\nvolume 3\n", "line 2: unknown statement 'volume'"},
             Case{"group Ma/ster\n", "line 1: 'Ma/ster' is not a name"},
         }) {
        SCOPED_TRACE(c.text);
        try {
            AudioMixer::Parse("Bad", c.text);
            // Reached when Parse accepts the text, which counts as a failure.
            ADD_FAILURE() << "no error";
        } catch (const FormatException& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

TEST_F(AudioMixerTest, MixerFilesLoadThroughResources) {
    TempDirectory assets{"blocktime-mixers"};
    std::ofstream(assets.path() / "Main.mixer") << kMixerText;
    // A group statement without a name makes the parser throw. Resources catches that, logs it as
    // an exception and returns null.
    std::ofstream(assets.path() / "Broken.mixer") << "group\n";
    Resources::SetAssetsRoot(assets.path().string());
    const auto mixer = Resources::Load<AudioMixer>("Main");
    ASSERT_NE(mixer, nullptr);
    EXPECT_NE(mixer->FindSnapshot("SourceB"), nullptr);
    LogCapture log;
    EXPECT_EQ(Resources::Load<AudioMixer>("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Exception, "Broken"));
    Resources::SetAssetsRoot(BLOCKTIME_SOURCE_DIR "/assets");
}

// No fixture means no runtime and so no clock to run the transition on; the target levels apply at
// once, even with 5 seconds asked for.
TEST(AudioMixerWithoutRuntimeTest, TransitionsTakeEffectAtOnce) {
    const auto mixer = AudioMixer::Parse("Main", kMixerText);
    mixer->FindSnapshot("SourceB")->TransitionTo(5.0f);
    EXPECT_EQ(Level(*mixer, "SoundVolume"), -10.0f);
}

}  // namespace
}  // namespace engine
