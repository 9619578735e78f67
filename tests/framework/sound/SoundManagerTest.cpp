/*
 * Drives a SoundManager through an engine runtime stepped by hand and checks it from two sides:
 * the decibel values it leaves in the mixer, and the sound that comes out. The audible tests start
 * a clip, advance time with StepSeconds, then take the recording from Played() and measure windows
 * of it with WaveSpan. Those windows are counted in runtime seconds, so the steps before a window
 * decide where it must lie, and most keep a few hundredths of a second away from where a tone
 * starts or stops. Tests that need another manager call Spawn(), after destroying the fixture's
 * manager_ where only one may exist.
 */
#include "framework/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Application.h"
#include "engine/scene/Scene.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "tests/framework/sound/SoundManagerFixture.h"

namespace orvo {
namespace {

using testing::Tone;

class SoundManagerTest : public testing::SoundManagerFixture {};

// A plain TEST without the fixture, because the two conversions are static and need neither a
// manager nor a runtime.
TEST(SoundManagerVolumeScaleTest, LinearVolumesMapToMixerDecibelsAndBack) {
    struct Case {
        float volume;
        float decibels;
    };
    // The mapping is decibels = volume * 100 - 80 with the volume first clamped to 0..1: 0.5 gives
    // -30, 0.8 gives 0, while -0.5 and 3 give the end values -80 and 20.
    for (const Case& c : {Case{-0.5f, -80.0f}, Case{0.0f, -80.0f}, Case{0.5f, -30.0f},
                          Case{0.8f, 0.0f}, Case{1.0f, 20.0f}, Case{3.0f, 20.0f}}) {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(SoundManager::ToDecibels(c.volume), c.decibels, 1e-4f);
    }
    // Read back without clamping.
    EXPECT_NEAR(SoundManager::ToVolume(0.0f), 0.8f, 1e-6f);
    EXPECT_NEAR(SoundManager::ToVolume(-80.0f), 0.0f, 1e-6f);
    // The inverse is (decibels + 80) / 100, so a level below the writable range comes back as a
    // negative volume, here (-100 + 80) / 100 = -0.2.
    EXPECT_NEAR(SoundManager::ToVolume(-100.0f), -0.2f, 1e-6f);
}

TEST_F(SoundManagerTest, VolumesAreWrittenToTheMixerAndReadBackFromIt) {
    EXPECT_NEAR(manager_->MusicVolume(), 0.8f, 1e-6f) << "the parameter starts at 0 dB";
    EXPECT_NEAR(manager_->SoundVolume(), 0.8f, 1e-6f);
    manager_->SetMusicVolume(1.0f);
    EXPECT_EQ(Parameter(SoundManager::MusicVolumeParameter), 20.0f);
    manager_->SetMusicVolume(-0.5f);
    EXPECT_EQ(Parameter(SoundManager::MusicVolumeParameter), -80.0f);
    // The getter converts what the mixer holds, so the -0.5 passed in reads back as the clamped 0.
    EXPECT_NEAR(manager_->MusicVolume(), 0.0f, 1e-6f);
    manager_->SetSoundVolume(0.5f);
    EXPECT_NEAR(Parameter(SoundManager::SoundVolumeParameter), -30.0f, 1e-4f);
    EXPECT_NEAR(manager_->SoundVolume(), 0.5f, 1e-6f);
    manager_->SetMasterVolume(0.3f);
    EXPECT_NEAR(Parameter(SoundManager::MasterVolumeParameter), -50.0f, 1e-4f);
    EXPECT_NEAR(manager_->MasterVolume(), 0.3f, 1e-6f);
    // NaN has no place in the clamped range, so it has to be refused with an exception instead of
    // reaching the mixer.
    EXPECT_THROW(manager_->SetMusicVolume(NAN), engine::ArgumentException);
    EXPECT_THROW(manager_->SetMasterVolume(NAN), engine::ArgumentException);
}

TEST_F(SoundManagerTest, AMuteKeepsTheStoredVolumeForTheUnmute) {
    // Pointers to the members of one channel, so that music and sound go through exactly the same
    // steps and a difference between them shows under the channel's name.
    struct Channel {
        const char* name;
        std::string_view parameter;
        void (SoundManager::*mute)(bool);
        void (SoundManager::*setVolume)(float);
        bool (SoundManager::*isMuted)() const;
    };
    for (const Channel& c :
         {Channel{"music", SoundManager::MusicVolumeParameter, &SoundManager::SetMusicMuted,
                  &SoundManager::SetMusicVolume, &SoundManager::IsMusicMuted},
          Channel{"sound", SoundManager::SoundVolumeParameter, &SoundManager::SetSoundMuted,
                  &SoundManager::SetSoundVolume, &SoundManager::IsSoundMuted}}) {
        SCOPED_TRACE(c.name);
        (manager_->*c.mute)(true);
        EXPECT_TRUE((manager_->*c.isMuted)());
        EXPECT_EQ(Parameter(c.parameter), -80.0f);
        (manager_->*c.setVolume)(0.5f);
        // A volume set during a mute is only stored; the parameter stays at -80 until the unmute
        // below writes the stored 0.5 as -30 dB.
        EXPECT_EQ(Parameter(c.parameter), -80.0f) << "a muted channel stays silent";
        (manager_->*c.mute)(false);
        EXPECT_FALSE((manager_->*c.isMuted)());
        EXPECT_NEAR(Parameter(c.parameter), -30.0f, 1e-4f);
        // Every call writes, also when the state does not change.
        manager_->mixer->SetFloat(c.parameter, 7.0f);
        (manager_->*c.mute)(false);
        // The 7 dB was put into the mixer behind the manager's back. A setter that returned early
        // because the channel was already unmuted would leave it there.
        EXPECT_NEAR(Parameter(c.parameter), -30.0f, 1e-4f);
    }
}

TEST_F(SoundManagerTest, ATransitionTimeOfZeroOrLessStoresTheDefault) {
    for (const float seconds : {0.0f, -2.0f, NAN, INFINITY}) {
        // A valid value goes in first, so that a setter which merely ignored the bad one would
        // leave 0.7 and fail, instead of passing on an untouched default.
        manager_->SetTransitionTime(0.7f);
        manager_->SetTransitionTime(seconds);
        EXPECT_EQ(manager_->TransitionTime(), 1.5f) << seconds;
    }
    manager_->SetTransitionTime(0.25f);
    EXPECT_EQ(manager_->TransitionTime(), 0.25f);
}

TEST_F(SoundManagerTest, EffectsPlayOnTheEffectsGroupAtTheSoundVolume) {
    const auto tone = Tone("beep", 880.0, 0.2);
    manager_->PlaySound(tone);  // at the default volume, 0 dB
    StepSeconds(0.3);
    manager_->SetSoundVolume(0.5f);  // -30 dB
    manager_->PlaySound(tone);
    StepSeconds(0.3);
    manager_->SetSoundMuted(true);
    manager_->PlaySound(tone);
    StepSeconds(0.3);

    const engine::WaveSamples wave = Played();
    // The tones last 0.2 s and start at 0, 0.3 and 0.6 s. This window takes the middle of the
    // first one, and its level is the reference for the second.
    const engine::WaveSpan unity(wave.left, wave.rate, 0.03, 0.17);
    EXPECT_NEAR(unity.Frequency(), 880.0, 10.0);
    EXPECT_GT(unity.Rms(), 0.1);
    // The second tone is compared as a ratio, which cancels the clip's own loudness: -30 dB is an
    // amplitude factor of 10^(-1.5), about 0.032.
    EXPECT_NEAR(engine::WaveSpan(wave.left, wave.rate, 0.33, 0.47).Rms() / unity.Rms(),
                std::pow(10.0, -30.0 / 20.0), 0.003);
    EXPECT_LT(engine::WaveSpan(wave.left, wave.rate, 0.6, 0.9).Rms(), 1e-6);
}

TEST_F(SoundManagerTest, MissingClipsPlayNothingAndRaiseNothing) {
    engine::LogCapture log;
    manager_->PlaySound(nullptr);
    manager_->PlaySound(nullptr, true);
    manager_->PlaySoundNamed("audio/no-such-sound");
    manager_->PlaySoundNamed("");
    StepSeconds(0.2);
    EXPECT_LT(engine::WaveSpan(Played().left, 44100, 0.0, 0.2).Rms(), 1e-6);
    EXPECT_EQ(SoundManager::LoadClip("audio/no-such-sound"), nullptr);
    EXPECT_EQ(SoundManager::LoadClip(""), nullptr);
}

TEST_F(SoundManagerTest, StarterSoundsLoadByNameAndPlay) {
    const auto click = SoundManager::LoadClip("audio/click");
    ASSERT_NE(click, nullptr);
    // Compares pointers, so a second load that built an equal but separate clip would fail.
    EXPECT_EQ(SoundManager::LoadClip("audio/click"), click) << "loaded once and shared";
    manager_->PlaySoundNamed("audio/click");
    StepSeconds(0.1);
    EXPECT_GT(engine::WaveSpan(Played().left, 44100, 0.0, 0.05).Rms(), 0.01);
}

// Stopping the second source ends what it plays and nothing of the first.
TEST_F(SoundManagerTest, TheSecondFlagPlaysOnTheSecondEffectsSource) {
    const auto tone = Tone("beep", 660.0, 0.2);
    manager_->PlaySound(tone, true);
    StepSeconds(0.1);
    manager_->StopSecondSource();
    StepSeconds(0.2);
    manager_->PlaySound(tone, false);
    StepSeconds(0.1);
    manager_->StopSecondSource();
    StepSeconds(0.2);

    const engine::WaveSamples wave = Played();
    EXPECT_GT(engine::WaveSpan(wave.left, wave.rate, 0.02, 0.08).Rms(), 0.1);
    // Unstopped, the 0.2 s tone would have sounded until 0.2 s, so the first part of this window
    // is silent only because of the stop at 0.1 s.
    EXPECT_LT(engine::WaveSpan(wave.left, wave.rate, 0.14, 0.28).Rms(), 1e-6);
    // The first source starts at 0.3 s and the second is stopped at 0.4 s. The window lies after
    // that stop and before the tone's natural end at 0.5 s.
    EXPECT_GT(engine::WaveSpan(wave.left, wave.rate, 0.44, 0.48).Rms(), 0.1)
        << "the first source's one-shot plays on";
}

TEST_F(SoundManagerTest, TheSecondSourcePlaysAtOnceOrAfterItsDelay) {
    for (const float delay : {0.0f, 0.25f}) {
        SCOPED_TRACE(delay);
        // The recording keeps growing over both rounds, so the windows are offset by the time at
        // which this round starts.
        const double start = runtime().realtimeSinceStartup();
        manager_->PlayOnSecondSource(Tone("late", 550.0, 0.3), delay);
        // The source counts as playing from the call on, even while the 0.25 s delay is still
        // running and nothing is heard.
        EXPECT_TRUE(manager_->secondEffectsSource->isPlaying());
        StepSeconds(0.7);
        const engine::WaveSamples wave = Played();
        if (delay > 0.0f) {
            EXPECT_LT(engine::WaveSpan(wave.left, wave.rate, start, start + delay - 0.03).Rms(),
                      1e-6);
        }
        // With a delay of 0.25 the 0.3 s tone sounds from start + 0.25 to start + 0.55, and this
        // window covers start + 0.28 to start + 0.52. The check after it wants silence from start
        // + 0.58, so the clip must not loop.
        const engine::WaveSpan heard(wave.left, wave.rate, start + delay + 0.03,
                                     start + delay + 0.27);
        EXPECT_NEAR(heard.Frequency(), 550.0, 10.0);
        EXPECT_GT(heard.Rms(), 0.1);
        EXPECT_LT(engine::WaveSpan(wave.left, wave.rate, start + delay + 0.33, start + 0.7).Rms(),
                  1e-6);
    }
    // A new clip replaces the one that plays, and Stop ends it.
    manager_->PlayOnSecondSourceNamed("audio/coin");
    EXPECT_EQ(manager_->secondEffectsSource->clip(), SoundManager::LoadClip("audio/coin"));
    manager_->StopSecondSource();
    EXPECT_FALSE(manager_->secondEffectsSource->isPlaying());
}

// The music sources are set by the prefab; one that is missing is a fault of the prefab, named.
TEST_F(SoundManagerTest, AMissingMusicSourceRaisesNamingTheField) {
    manager_->musicSourceB = nullptr;
    const auto tone = Tone("beep", 440.0, 0.1);
    // The lambdas capture nothing and therefore convert to plain function pointers; the clip is
    // passed to both so that they share one signature.
    struct Case {
        const char* what;
        void (*call)(SoundManager&, const std::shared_ptr<engine::AudioClip>&);
    };
    for (const Case& c : {
             Case{"PlayLooped", [](SoundManager&m, const auto&clip) { m.PlayLooped(clip); }},
             Case{"StopMusic", [](SoundManager&m, const auto&) { m.StopMusic(); }},
         }) {
        SCOPED_TRACE(c.what);
        try {
            c.call(*manager_, tone);
            // Reached only when the call returns normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const engine::NullReferenceException& error) {
            EXPECT_NE(std::string(error.what()).find("musicSourceB"), std::string::npos)
                << error.what();
        }
    }
}

// Effects are played from anywhere, a button press among them: without the source the effect is
// lost, said once, and the caller goes on.
TEST_F(SoundManagerTest, AnEffectWithoutItsSourceIsLoggedOnceAndPlaysNothing) {
    const auto tone = Tone("beep", 440.0, 0.1);
    struct Case {
        const char* field;
        bool second;
        engine::Handle<engine::AudioSource> SoundManager::*source;
    };
    // The field name has to match the member pointer beside it, since the warning is searched for
    // that name, and the flag has to be the one that routes PlaySound to that source.
    const Case cases[] = {
        {"effectsSource", false, &SoundManager::effectsSource},
        {"secondEffectsSource", true, &SoundManager::secondEffectsSource},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        SoundManager* manager = Spawn();
        manager->*c.source = nullptr;
        // A new capture for this case, so the counts below cover the three presses on this manager
        // alone.
        engine::LogCapture log;
        const double start = runtime().realtimeSinceStartup();
        for (int press = 0; press < 3; ++press)
            EXPECT_NO_THROW(manager->PlaySound(tone, c.second));
        StepSeconds(0.2);
        EXPECT_EQ(log.Count(engine::LogType::Warning, c.field), 1) << "once, naming the field";
        // The total is checked too, so a second warning that does not name the field cannot slip
        // through.
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
        // The inverted flag picks the source that is still set. Its 0.1 s tone begins at start +
        // 0.2, which is why the silent window ends there and the loud one starts at start + 0.22.
        manager->PlaySound(tone, !c.second);
        StepSeconds(0.2);
        const engine::WaveSamples wave = Played();
        EXPECT_LT(engine::WaveSpan(wave.left, wave.rate, start, start + 0.2).Rms(), 1e-6)
            << "the other source does not stand in";
        EXPECT_GT(engine::WaveSpan(wave.left, wave.rate, start + 0.22, start + 0.28).Rms(), 0.1)
            << "the other source still plays";
        engine::Object::Destroy(&manager->gameObject());
        StepFrames(1);
    }
}

TEST_F(SoundManagerTest, InstanceFindsTheActiveManagerAndNeverMakesOne) {
    EXPECT_EQ(SoundManager::Instance(), manager_);
    engine::Object::Destroy(&manager_->gameObject());
    StepFrames(1);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    // Searched after the call to Instance(), so a manager made by that call would be found here.
    EXPECT_EQ(engine::Object::FindObjectOfType<SoundManager>(), nullptr);
    SoundManager* second = Spawn();
    // The earlier null result must not stick: a manager that appears later is found.
    EXPECT_EQ(SoundManager::Instance(), second);
}

TEST_F(SoundManagerTest, ATopLevelManagerOutlivesSceneLoadsAndAChildOneFollowsItsParent) {
    EXPECT_EQ(manager_->gameObject().scene().name(), "DontDestroyOnLoad");
    engine::GameObject* parent = engine::GameObject::Create("Holder");
    const engine::Prefab prefab(
        "Child Manager", [](engine::GameObject& root) { root.AddComponent<SoundManager>(); });
    engine::GameObject* child = engine::Object::Instantiate(prefab, &parent->transform());
    EXPECT_EQ(child->scene().name(), parent->scene().name());
    // Equal scene names alone would also hold if the whole tree had been moved, parent included.
    EXPECT_NE(child->scene().name(), "DontDestroyOnLoad");
}

// The user settings mute through whichever manager the scenes hold, and make none.
TEST_F(SoundManagerTest, TheUserSettingsMuteTheManagerTheyFind) {
    // Set before the settings are first fetched, so that they work in the fixture's folder. Going
    // on without it would touch another location, hence the fatal assertion.
    ASSERT_TRUE(engine::Application::SetPersistentDataPath(folder_.path().string()));
    PersistentSettings::ResetCurrent();
    PersistentSettings& settings = PersistentSettings::GetSettings<PersistentSettings>();
    settings.SetMusicEnabled(false);
    EXPECT_TRUE(manager_->IsMusicMuted());
    EXPECT_EQ(Parameter(SoundManager::MusicVolumeParameter), -80.0f);
    settings.SetSoundEnabled(false);
    EXPECT_TRUE(manager_->IsSoundMuted());
    EXPECT_EQ(Parameter(SoundManager::SoundVolumeParameter), -80.0f);
    settings.SetMusicEnabled(true);
    settings.SetSoundEnabled(true);
    EXPECT_FALSE(manager_->IsMusicMuted());
    EXPECT_FALSE(manager_->IsSoundMuted());
    // The unmute restores the stored starting volume of 0.8, which is 0 dB.
    EXPECT_EQ(Parameter(SoundManager::MusicVolumeParameter), 0.0f);

    // From here on no manager exists; the settings must accept both changes without one and
    // without creating one.
    engine::Object::Destroy(&manager_->gameObject());
    StepFrames(1);
    settings.SetMusicEnabled(false);
    settings.SetSoundEnabled(false);
    EXPECT_EQ(engine::Object::FindObjectOfType<SoundManager>(), nullptr);
    // The current settings and the data path outlive the fixture's objects, so both are reset for
    // the tests that follow.
    PersistentSettings::ResetCurrent();
    engine::Application::Reset();
}

TEST_F(SoundManagerTest, WithoutAMixerTheMixerOperationsAreLoggedNoOps) {
    engine::Object::Destroy(&manager_->gameObject());
    StepFrames(1);
    // An assets folder without the mixer file.
    const std::string assets = engine::Resources::assetsRoot();
    engine::Resources::SetAssetsRoot(folder_.path().string());
    // Without this, a mixer loaded earlier could still be served from the cache although the new
    // root has none.
    engine::Resources::ClearCache();
    // Must exist before Spawn(), because the first of the expected warnings is logged while the
    // manager is being set up.
    engine::LogCapture log;
    SoundManager* bare = Spawn();
    // Put back before the assertion below, which leaves the test when it fails and would otherwise
    // leave the wrong root to later tests.
    engine::Resources::SetAssetsRoot(assets);
    ASSERT_EQ(bare->mixer, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no mixer is set"));
    EXPECT_EQ(bare->snapshotA, nullptr);

    // Nine operations run twice, yet only four warnings may result, one each for muting, volume,
    // music and snapshot. The first call of a kind supplies the name in its message, so the order
    // here decides the texts expected below: SetSoundMuted stays quiet after SetMusicMuted, and
    // PlayLooped and PlayMusic after PlayMusicClip.
    for (int round = 0; round < 2; ++round) {
        bare->SetMusicMuted(true);
        bare->SetSoundMuted(true);
        bare->SetMusicVolume(0.2f);
        bare->SetSoundVolume(0.2f);
        bare->SetMasterVolume(0.2f);
        bare->PlayMusicClip(Tone("music", 440.0, 1.0));
        bare->PlayLooped(Tone("music", 440.0, 1.0));
        bare->PlayMusic({"audio/music-loop", "audio/music-calm"});
        bare->SetDialogSnapshot(true);
    }
    // The refused calls must leave no state behind either: no mute flag, no playlist and no
    // snapshot flag.
    EXPECT_FALSE(bare->IsMusicMuted());
    EXPECT_FALSE(bare->IsSoundMuted());
    EXPECT_FALSE(bare->IsMusicPlaying());
    EXPECT_FALSE(bare->isDialogSnapshotOn());
    EXPECT_TRUE(bare->playlist().empty());
    // The 0.2 set above was not kept; a level of 0 dB converts to (0 + 80) / 100 = 0.8.
    EXPECT_NEAR(bare->MusicVolume(), 0.8f, 1e-6f) << "reads as an unreadable level, 0 dB";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "has no mixer; SetMusicMuted"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "has no mixer; SetMusicVolume"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "has no mixer; PlayMusicClip"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "has no mixer; SetDialogSnapshot"));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 5) << "the load, then one per kind";

    // Effects need no mixer.
    const double start = runtime().realtimeSinceStartup();
    bare->PlaySound(Tone("beep", 880.0, 0.1));
    StepSeconds(0.1);
    // The recording also holds the time before this tone, so the window is placed from the start
    // taken just before PlaySound.
    EXPECT_GT(engine::WaveSpan(Played().left, 44100, start + 0.02, start + 0.08).Rms(), 0.1);
}

}  // namespace
}  // namespace orvo
