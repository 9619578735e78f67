/*
 * Tests sources by what they play and by the state they report. A typical test makes a source,
 * steps real time while changing its settings, then takes the whole recording from Played and
 * measures stretches of it with WaveSpan. Positions in the recording are seconds since the engine
 * started, so the spans must follow the sum of the steps before them. The last two tests choose
 * their own output, to see what happens when it cannot be opened.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/util/Debug.h"
#include "tests/support/AudioEngineTest.h"

namespace engine {
namespace {

class AudioSourceTest : public AudioEngineTest {
  protected:
    // Looping is the default so that a sound does not run out during the steps; tests about
    // position or ending pass false.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop = true) {
        AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        source->SetLoop(loop);
        return source;
    }
};

TEST_F(AudioSourceTest, PitchScalesTheFrequencyHeard) {
    struct Case {
        float pitch;
        double hertz;
    };
    for (const Case& c : {Case{1.0f, 440.0}, Case{2.0f, 880.0}, Case{0.5f, 220.0}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* source = MakeSource(SineClip(440.0));
        source->SetPitch(c.pitch);
        // The recording keeps the earlier rounds too, so this round's span is counted from its own
        // start.
        const double start = runtime().realtimeSinceStartup();
        source->Play();
        StepSeconds(0.5);
        source->Stop();
        StepSeconds(0.1);
        const WaveSamples wave = Played();
        // The span of 0.4 s can miss one crossing, which is 2.5 Hz; at 220 Hz the 2% allowed are
        // 4.4 Hz.
        EXPECT_NEAR(WaveSpan(wave.left, wave.rate, start + 0.05, start + 0.45).Frequency(), c.hertz,
                    c.hertz * 0.02);
    }
}

TEST_F(AudioSourceTest, NegativePitchPlaysTheSamplesInReverseOrder) {
    // Low then high: played backwards, the high half comes first.
    std::vector<float> samples(44100);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // At the join, 0.5 s in, 300 Hz has made 150 whole cycles and 900 Hz 450, so both are at
        // zero and the wave does not jump.
        const double hertz = i < samples.size() / 2 ? 300.0 : 900.0;
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz *
                                                        static_cast<double>(i) / 44100.0));
    }
    AudioSource* source = MakeSource(AudioClip::Create("rising", 1, 44100, samples), false);
    source->SetPitch(-1.0f);
    source->Play();
    // With a negative pitch, Play starts at the end of the clip, 1 s, and the position counts
    // down. After 1.2 s it has passed 0, and a source that does not loop stops there.
    EXPECT_NEAR(source->time(), 1.0f, 0.001f);
    StepSeconds(0.2);
    EXPECT_NEAR(source->time(), 0.8f, 0.01f);
    StepSeconds(1.0);
    EXPECT_FALSE(source->isPlaying());

    const WaveSamples wave = Played();
    EXPECT_NEAR(WaveSpan(wave.left, wave.rate, 0.05, 0.45).Frequency(), 900.0, 20.0);
    EXPECT_NEAR(WaveSpan(wave.left, wave.rate, 0.55, 0.95).Frequency(), 300.0, 10.0);
    EXPECT_LT(WaveSpan(wave.left, wave.rate, 1.05, 1.2).Rms(), 1e-4);
}

TEST_F(AudioSourceTest, TurningPitchNegativeRunsBackFromWhereTheSoundIs) {
    AudioSource* source = MakeSource(SineClip(440.0), false);
    source->Play();
    StepSeconds(0.4);
    source->SetPitch(-1.0f);
    StepSeconds(0.1);
    // 0.4 s forward and 0.1 s back leave 0.3 s; turning again goes on from there instead of
    // restarting at either end.
    EXPECT_NEAR(source->time(), 0.3f, 0.01f);
    source->SetPitch(1.0f);
    StepSeconds(0.1);
    EXPECT_NEAR(source->time(), 0.4f, 0.01f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, TurningRoundCrossFadesTheBuffersWithoutAClick) {
    // At 443 Hz the sine is near its peaks where it turns, at 0.4 s of the clip and at 0.1 s.
    AudioSource* source = MakeSource(SineClip(443.0), false);
    source->Play();
    StepSeconds(0.4);
    // 443 Hz makes 177.2 cycles in 0.4 s, and the 0.2 left over is 72 degrees, where the sine is
    // at 0.95. After 0.3 s backwards the clip is at 0.1 s, 44.3 cycles, again at 0.95. A jump to 0
    // at either turn would therefore be large.
    source->SetPitch(-1.0f);
    StepSeconds(0.3);
    source->SetPitch(1.0f);
    StepSeconds(0.3);
    const WaveSamples wave = Played();
    // This span ends before the first turn, so it gives the sine's own steps and level to compare
    // with.
    const WaveSpan steady(wave.left, wave.rate, 0.1, 0.38);
    // A cross-fade of the sine with its mirror steps at most a few percent past the sine's own
    // steps; the click of a rewound source drops from the level to 0 in one sample.
    for (const double turn : {0.4, 0.7}) {
        SCOPED_TRACE(turn);
        EXPECT_LE(WaveSpan(wave.left, wave.rate, turn - 0.02, turn + 0.06).MaxStep(),
                  steady.MaxStep() * 1.1);
        // Once faded, only the new buffer plays, at the level of before.
        EXPECT_NEAR(WaveSpan(wave.left, wave.rate, turn + 0.06, turn + 0.2).Rms(), steady.Rms(),
                    steady.Rms() * 0.05);
    }
    EXPECT_NEAR(source->time(), 0.4f, 0.01f);
}

TEST_F(AudioSourceTest, PitchZeroHoldsTheSoundWhereItIs) {
    AudioSource* source = MakeSource(SineClip(440.0), false);
    source->Play();
    StepSeconds(0.2);
    source->SetPitch(0.0f);
    const float held = source->time();
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(source->time(), held);
    // Pitch 0 is not a pause: the source still reports that it plays, while its position stands
    // still and the output is silent.
    EXPECT_TRUE(source->isPlaying());
    source->SetPitch(1.0f);
    StepSeconds(0.1);
    EXPECT_NEAR(source->time(), held + 0.1f, 0.01f);

    const WaveSamples wave = Played();
    EXPECT_GT(WaveSpan(wave.left, wave.rate, 0.05, 0.2).Rms(), 0.1);
    EXPECT_LT(WaveSpan(wave.left, wave.rate, 0.25, 0.55).Rms(), 1e-4);
    // Sound resumes 0.6 s into the recording, after 0.2 s played and 0.4 s held; the recording
    // ends at 0.7 s.
    EXPECT_GT(WaveSpan(wave.left, wave.rate, 0.62, 0.7).Rms(), 0.1);
}

TEST_F(AudioSourceTest, ASourceOnTheListenersRightIsLouderInTheRightChannel) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* source = MakeSource(SineClip(440.0));
    source->SetSpatialBlend(1.0f);
    source->transform().SetPosition(Vector3(10.0f, 0.0f));
    source->Play();
    StepSeconds(0.3);
    source->transform().SetPosition(Vector3(-10.0f, 0.0f));
    StepSeconds(0.3);
    // Without spatial blend the position no longer matters, so both channels get the same level
    // although the source is still on the left.
    source->SetSpatialBlend(0.0f);
    StepSeconds(0.3);

    const WaveSamples wave = Played();
    const auto level = [&](const std::vector<float>& channel, double from) {
        return WaveSpan(channel, wave.rate, from, from + 0.2).Rms();
    };
    // The stages start at 0, 0.3 and 0.6 s; each reading begins 0.05 s later, past the change, and
    // covers 0.2 s.
    EXPECT_GT(level(wave.right, 0.05), 3.0 * level(wave.left, 0.05));
    EXPECT_GT(level(wave.left, 0.35), 3.0 * level(wave.right, 0.35));
    EXPECT_NEAR(level(wave.left, 0.65), level(wave.right, 0.65), 1e-4);
}

TEST_F(AudioSourceTest, VolumeAboveOneIsLouder) {
    AudioSource* source = MakeSource(SineClip(440.0, 0.1f));
    source->Play();
    StepSeconds(0.3);
    source->SetVolume(2.0f);
    StepSeconds(0.3);
    source->SetMute(true);
    StepSeconds(0.3);

    const WaveSamples wave = Played();
    const double unity = WaveSpan(wave.left, wave.rate, 0.05, 0.25).Rms();
    EXPECT_GT(unity, 0.01);
    // Dividing by the level at volume 1 leaves the gain alone, so the clip's own loudness does not
    // matter.
    EXPECT_NEAR(WaveSpan(wave.left, wave.rate, 0.35, 0.55).Rms() / unity, 2.0, 0.05);
    EXPECT_LT(WaveSpan(wave.left, wave.rate, 0.65, 0.85).Rms(), 1e-5);
}

TEST_F(AudioSourceTest, AClipEndsUnlessItLoops) {
    AudioSource* once = MakeSource(SineClip(440.0, 0.5f, 0.3), false);
    AudioSource* looped = MakeSource(SineClip(440.0, 0.5f, 0.3), true);
    once->Play();
    looped->Play();
    StepSeconds(0.2);
    EXPECT_TRUE(once->isPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(once->isPlaying());
    // The clip lasts 0.3 s. At 0.4 s the finished source has gone back to position 0, while the
    // looping one is 0.1 s into its second pass.
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.1f, 0.01f);
}

TEST_F(AudioSourceTest, PlayDelayedStartsAfterTheDelayInRealTime) {
    AudioSource* source = MakeSource(SineClip(440.0));
    Time::SetTimeScale(0.0f);
    source->PlayDelayed(0.25f);
    // A source waiting for its delay already counts as playing. The time scale of 0 shows that the
    // delay runs on real time.
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.5);
    const WaveSamples wave = Played();
    EXPECT_LT(WaveSpan(wave.left, wave.rate, 0.0, 0.23).Rms(), 1e-5);
    EXPECT_GT(WaveSpan(wave.left, wave.rate, 0.28, 0.5).Rms(), 0.1);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
    AudioSource* source = MakeSource(nullptr);
    source->PlayOneShot(SineClip(440.0, 0.1f));
    StepSeconds(0.2);
    // 0.2 s is 88 whole cycles of 440 Hz, so the second sound starts in phase with the first and
    // adds to it; out of phase they could cancel each other.
    source->PlayOneShot(SineClip(440.0, 0.1f));
    StepSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's clip
    source->Stop();
    StepSeconds(0.2);

    const WaveSamples wave = Played();
    const double one = WaveSpan(wave.left, wave.rate, 0.05, 0.18).Rms();
    EXPECT_GT(one, 0.01);
    EXPECT_GT(WaveSpan(wave.left, wave.rate, 0.25, 0.38).Rms(), one * 1.2);
    EXPECT_LT(WaveSpan(wave.left, wave.rate, 0.45, 0.58).Rms(), 1e-5);
}

TEST_F(AudioSourceTest, PausedSoundResumesWhereItStopped) {
    AudioSource* source = MakeSource(SineClip(440.0), false);
    source->Play();
    StepSeconds(0.2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    StepSeconds(0.3);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // The 0.3 s spent paused do not move the position.
    EXPECT_NEAR(source->time(), 0.2f, 0.01f);
}

TEST_F(AudioSourceTest, DisabledSourceStopsAndRefusesToPlay) {
    AudioSource* source = MakeSource(SineClip(440.0));
    source->Play();
    StepFrames(1);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // Play on a disabled source is a warning, not an exception, and leaves the source stopped.
    EXPECT_TRUE(log.Contains(LogType::Warning, "disabled"));
}

TEST_F(AudioSourceTest, NonFiniteSettingsAreRefused) {
    AudioSource* source = MakeSource(SineClip(440.0));
    EXPECT_THROW(source->SetPitch(NAN), ArgumentException);
    EXPECT_THROW(source->SetVolume(INFINITY), ArgumentException);
    EXPECT_EQ(source->pitch(), 1.0f);
    // A finite negative volume is not refused but raised to 0, unlike NaN and infinity, which
    // throw and leave the old value.
    source->SetVolume(-1.0f);
    EXPECT_EQ(source->volume(), 0.0f);
}

class AudioFallbackTest : public EngineTest {};

TEST_F(AudioFallbackTest, NoSoundDeviceFallsBackToTheNullOutput) {
    LogCapture log;
    engine_.SetAudioOutput(AudioOutput::System("no such sound device"));
    // An unknown device costs a warning, not an exception. The null output still moves playback
    // on: the clip of 0.2 s is at 0.1 s after the first steps and over after 0.3 s.
    EXPECT_EQ(engine_.audio().device().kind(), AudioOutput::Kind::Null);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no such sound device"));

    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(SineClip(440.0, 0.5f, 0.2));
    source->Play();
    StepSeconds(0.1);
    EXPECT_NEAR(source->time(), 0.1f, 0.01f);
    StepSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFallbackTest, AWaveFileThatCannotBeWrittenIsAnError) {
    try {
        // A file output has no such fallback: it throws, and the message names the path.
        engine_.SetAudioOutput(AudioOutput::WaveFile("/no/such/folder/out.wav"));
        ADD_FAILURE() << "no error";
    } catch (const IOException& error) {
        EXPECT_NE(std::string(error.what()).find("/no/such/folder/out.wav"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
