/*
 * Checks how the sound manager plays music, by running it in a headless engine and reading back
 * source states, mixer levels and the recorded wave. Tests that need clips to play out step
 * frames, while tests that only look at a fade move real time forward and read the group levels.
 * Playlist tests register short tones under resource paths and follow the starts of tracks through
 * the two music sources. A playlist moves on only once music has been explicitly unmuted, so most
 * of them call SetMusicMuted(false) first. Time scale, settings and the data path are
 * process-wide, so they are put back when a test ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/util/Debug.h"
#include "framework/core/Utils.h"
#include "framework/sound/SoundManager.h"
#include "tests/framework/sound/SoundManagerFixture.h"

namespace orvo {
namespace {

using testing::Tone;

// Both helpers look at the fixture's manager_, so a test that spawns its own manager has to assign
// it there or read that manager's sources directly.
class SoundManagerMusicTest : public testing::SoundManagerFixture {
  protected:
    // Step frames until `count` tracks have started (a music source began to play), and return
    // the names of their clips; gives up after `maxFrames`.
    std::vector<std::string> TracksStarted(std::size_t count, int maxFrames = 1000) {
        // Starting from "not playing" makes a track that already sounds when the call is made
        // count as the first start. Tests rely on this: PlayPlaylist starts its first track before
        // TracksStarted is called.
        std::vector<std::string> names;
        bool wasPlaying = false;
        for (int frame = 0; frame < maxFrames && names.size() < count; ++frame) {
            // Source A wins when both sources play, so an overlap of the two counts as one
            // sounding track and reports A's clip.
            const engine::AudioSource* playing = MusicA().isPlaying()   ? &MusicA()
                                                 : MusicB().isPlaying() ? &MusicB()
                                                                        : nullptr;
            // Only the change from silence to sound counts. Two tracks are told apart because a
            // playlist starts the next one after both sources fell silent, which leaves a silent
            // frame between them.
            if (playing != nullptr && !wasPlaying)
                names.push_back(playing->clip() ? playing->clip()->name() : "(none)");
            wasPlaying = playing != nullptr;
            // The step also runs after the last start was noted, so the engine is one frame past
            // that start on return.
            StepFrames(1);
        }
        return names;
    }

    // Adds the prefix under which RegisterTracks registers its clips. The clips themselves carry
    // the bare name, so TracksStarted results compare with names and playlist() with paths.
    std::vector<std::string> Paths(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back("test/" + name);
        return paths;
    }
};

// Source A plays a 440 Hz tone, then source B a 660 Hz one: the mixer fades A's group out and
// B's in over the transition time, in real time, so also while the game is paused.
TEST_F(SoundManagerMusicTest, AChangeOfTrackCrossFadesBetweenTheTwoSources) {
    // The second round stops game time entirely; the same wave and levels must come out, which
    // shows that the fade follows the real clock.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        engine::Time::SetTimeScale(timeScale);
        // Start and change are taken on the real-time clock because the wave is cut by those times
        // below, also in the round where game time stands still.
        const double start = runtime().realtimeSinceStartup();
        manager_->PlayLooped(Tone("a", 440.0, 1.0));
        manager_->snapshotA->TransitionTo(0.0f);  // the second round starts from B's snapshot
        EXPECT_TRUE(MusicA().isPlaying());
        EXPECT_FALSE(MusicB().isPlaying()) << "the first track plays on source A";
        StepSeconds(0.5);
        const double change = runtime().realtimeSinceStartup();
        manager_->PlayLooped(Tone("b", 660.0, 1.0));
        EXPECT_TRUE(MusicB().isPlaying());
        // The fade takes 1.5 s, so 2 s leaves a stretch of B alone at full level. Both clips last
        // 1 s and loop, so A is still playing at the end.
        StepSeconds(2.0);
        EXPECT_TRUE(MusicA().isPlaying()) << "nothing stops the previous source";
        EXPECT_EQ(Level("MusicA"), -80.0f);
        EXPECT_EQ(Level("MusicB"), 0.0f);

        const engine::WaveSamples wave = Played();
        // The 0.05 s margins keep the start of the track and the change itself out of the
        // reference measurement.
        const engine::WaveSpan before(wave.left, wave.rate, start + 0.05, change - 0.05);
        EXPECT_NEAR(before.Frequency(), 440.0, 10.0);
        const double full = before.Rms();
        EXPECT_GT(full, 0.1);
        // A fifth of the way: A still leads, 16 dB down, B far below it.
        const engine::WaveSpan early(wave.left, wave.rate, change + 0.25, change + 0.35);
        EXPECT_NEAR(early.Frequency(), 440.0, 15.0);
        // Levels move evenly in decibels: the window is centred 0.3 s into 1.5 s, so A has gone
        // 0.2 of the way to -80 dB, which is -16 dB or about 0.158 of full amplitude. B is at -64
        // dB, too quiet to disturb the measured frequency.
        EXPECT_NEAR(early.Rms() / full, std::pow(10.0, -16.0 / 20.0), 0.02);
        // Halfway both sit at -40 dB.
        EXPECT_LT(engine::WaveSpan(wave.left, wave.rate, change + 0.72, change + 0.78).Rms(), 0.02);
        const engine::WaveSpan after(wave.left, wave.rate, change + 1.6, change + 2.0);
        EXPECT_NEAR(after.Frequency(), 660.0, 10.0);
        EXPECT_NEAR(after.Rms() / full, 1.0, 0.03);
        // Stopping leaves B's snapshot in force, which is why each round sets A's snapshot at once
        // after starting its track.
        manager_->StopMusic();
        StepFrames(1);
    }
}

TEST_F(SoundManagerMusicTest, TracksAlternateBetweenTheSourcesAndEachTransitionTakesItsTime) {
    manager_->SetTransitionTime(0.5f);
    engine::Time::SetTimeScale(0.0f);
    // Only the identity of each clip is kept, to tell later which clip a source holds.
    engine::Object* played[3] = {};
    for (int track = 0; track < 3; ++track) {
        SCOPED_TRACE(track);
        const auto clip =
            Tone(std::string("t").append(std::to_string(track)), 300.0 + 100.0 * track, 1.0);
        played[track] = clip.get();
        manager_->PlayMusicClip(clip);
        // Tracks 0 and 2 belong on source A, track 1 on source B.
        const bool onA = track != 1;
        EXPECT_EQ((onA ? MusicA() : MusicB()).clip().get(), played[track]);
        const char* rising = onA ? "MusicA" : "MusicB";
        const char* falling = onA ? "MusicB" : "MusicA";
        // The first track has nothing to fade from: its levels must be right at once, without any
        // time passing.
        if (track > 0) {
            runtime().AdvanceRealtime(0.25);
            // After 0.25 s of the 0.5 s transition the rising group has come from -80 to -40 dB
            // and the falling one has gone from 0 to -40 dB.
            EXPECT_NEAR(Level(rising), -40.0f, 1e-3f);
            EXPECT_NEAR(Level(falling), -40.0f, 1e-3f);
            runtime().AdvanceRealtime(0.25);
        }
        EXPECT_EQ(Level(rising), 0.0f);
        EXPECT_EQ(Level(falling), -80.0f);
    }
    EXPECT_EQ(MusicB().clip().get(), played[1]) << "the third track leaves B alone";
}

TEST_F(SoundManagerMusicTest, TheDialogSnapshotLowersTheCurrentSourceInRealTime) {
    engine::Time::SetTimeScale(0.0f);
    manager_->PlayMusicClip(Tone("a", 440.0, 1.0));
    EXPECT_EQ(Level("MusicA"), 0.0f);
    manager_->SetDialogSnapshot(true);
    EXPECT_TRUE(manager_->isDialogSnapshotOn());
    runtime().AdvanceRealtime(0.2);
    // The dialog level is -12 dB and is reached in 0.4 s, so 0.2 s gives half of it.
    EXPECT_NEAR(Level("MusicA"), -6.0f, 1e-3f);
    manager_->SetDialogSnapshot(true);  // already on: no second transition
    runtime().AdvanceRealtime(0.2);
    // Had the repeated call started a new 0.4 s transition from -6 dB, the level would now be only
    // -9 dB.
    EXPECT_NEAR(Level("MusicA"), -12.0f, 1e-3f);
    EXPECT_EQ(Level("MusicB"), -80.0f);
    manager_->SetDialogSnapshot(false);
    runtime().AdvanceRealtime(0.4);
    EXPECT_EQ(Level("MusicA"), 0.0f);

    // With music on B the dialog variant of B is chosen.
    manager_->SetTransitionTime(0.1f);
    manager_->PlayMusicClip(Tone("b", 660.0, 1.0));
    runtime().AdvanceRealtime(0.1);
    manager_->SetDialogSnapshot(true);
    runtime().AdvanceRealtime(0.4);
    EXPECT_NEAR(Level("MusicB"), -12.0f, 1e-3f);
    EXPECT_EQ(Level("MusicA"), -80.0f);

    // A track started under a dialog comes in at the normal level; the dialog flag stays, so
    // only a call with false re-arms the dialog variant.
    manager_->PlayMusicClip(Tone("c", 550.0, 1.0));
    // The wait matches the 0.1 s transition time set above, not the 0.4 s of the dialog switch.
    runtime().AdvanceRealtime(0.1);
    EXPECT_EQ(Level("MusicA"), 0.0f);
    EXPECT_TRUE(manager_->isDialogSnapshotOn());
    manager_->SetDialogSnapshot(true);
    runtime().AdvanceRealtime(0.4);
    // The flag was still on, so the call with true changed nothing even after a full dialog
    // transition's time.
    EXPECT_EQ(Level("MusicA"), 0.0f);
    manager_->SetDialogSnapshot(false);
    manager_->SetDialogSnapshot(true);
    runtime().AdvanceRealtime(0.4);
    EXPECT_NEAR(Level("MusicA"), -12.0f, 1e-3f);
}

TEST_F(SoundManagerMusicTest, PlayMusicLoopsOneNamePlaysSeveralAsAPlaylistAndSkipsNoName) {
    RegisterTracks({"one", "two"}, 0.2);
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas capture nothing; the manager is
        // passed in.
        void (*play)(SoundManager&);
        const char* clip;  // on source A; null: nothing plays
        bool looped;
        std::vector<std::string> playlist;
    };
    const Case cases[] = {
        {"no names",
         [](SoundManager& m) { m.PlayMusic(std::vector<std::string>{}); },
         nullptr,
         false,
         {}},
        {"one name", [](SoundManager& m) { m.PlayMusic({"test/one"}); }, "one", true, {}},
        {"several",
         [](SoundManager& m) {
             m.PlayMusic({"test/one", "test/two"});
         },
         "one",
         false,
         {"test/one", "test/two"}},
        {"empty first",
         [](SoundManager& m) {
             // An empty first name drops the whole request, including the valid names after it.
             m.PlayMusic("", {"test/one", "test/two"});
         },
         nullptr,
         false,
         {}},
        {"first alone", [](SoundManager& m) { m.PlayMusic("test/two", {}); }, "two", true, {}},
        {"first and more",
         [](SoundManager& m) { m.PlayMusic("test/two", {"test/one"}); },
         "two",
         false,
         {"test/two", "test/one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own manager, so no clip, loop flag or playlist from the case before
        // can satisfy the checks.
        SoundManager* fresh = Spawn();
        // With looping off beforehand, a looped result can only come from PlayMusic.
        fresh->musicSourceA->SetLoop(false);
        c.play(*fresh);
        engine::AudioSource& a = *fresh->musicSourceA;
        EXPECT_EQ(a.isPlaying(), c.clip != nullptr);
        if (c.clip != nullptr) {
            ASSERT_NE(a.clip(), nullptr);
            EXPECT_EQ(a.clip()->name(), c.clip);
            EXPECT_EQ(a.loop(), c.looped);
        }
        // A single name is looped on the source and leaves the playlist empty; only several names
        // fill it.
        EXPECT_EQ(fresh->playlist(), c.playlist);
        engine::Object::DestroyImmediate(&fresh->gameObject());
    }
}

TEST_F(SoundManagerMusicTest, APlaylistAdvancesWhenBothSourcesFellSilentInItsOrder) {
    const std::vector<std::string> names = {"t0", "t1", "t2"};
    RegisterTracks(names, 0.1);
    manager_->SetMusicMuted(false);
    // Starting twice still advances one entry per track end.
    manager_->PlayPlaylist(Paths(names));
    manager_->PlayPlaylist(Paths(names));
    // Five starts from three entries go past the end and so cover the wrap to t0. A double advance
    // from the second PlayPlaylist would show as skipped names.
    EXPECT_EQ(TracksStarted(5), (std::vector<std::string>{"t0", "t1", "t2", "t0", "t1"}));
    // A looping source would never fall silent, and the playlist would stay on its track.
    EXPECT_FALSE(MusicA().loop());
    EXPECT_FALSE(MusicB().loop());

    // An order outside the three plays in list order too.
    manager_->StopMusic();
    manager_->playlistOrder = 7;
    manager_->PlayPlaylist(Paths(names));
    EXPECT_EQ(TracksStarted(4), (std::vector<std::string>{"t0", "t1", "t2", "t0"}));
}

TEST_F(SoundManagerMusicTest, APlaylistWaitsWhileMusicIsMutedOrWasNeverUnmuted) {
    RegisterTracks({"t0", "t1"}, 0.1);
    manager_->PlayPlaylist(Paths({"t0", "t1"}));
    // The limit of 50 frames is what ends this call, since the second start it asks for does not
    // come.
    EXPECT_EQ(TracksStarted(2, 50), std::vector<std::string>{"t0"}) << "never unmuted";
    manager_->SetMusicMuted(true);
    StepFrames(20);
    EXPECT_FALSE(manager_->IsMusicPlaying());
    manager_->SetMusicMuted(false);
    StepFrames(1);
    // The waiting entry is kept through the mute and starts within one frame of the unmute, on B
    // because t0 played on A.
    EXPECT_EQ(MusicB().clip()->name(), "t1");
    EXPECT_TRUE(MusicB().isPlaying());
}

// The saved switches reach the manager whichever comes first, the settings' load or the manager,
// so a playlist moves on without anybody touching a mute, and a saved mute holds from the start.
TEST_F(SoundManagerMusicTest, TheSavedMuteSwitchesReachTheManagerAtStart) {
    RegisterTracks({"t0", "t1"}, 0.1);
    ASSERT_TRUE(engine::Application::SetPersistentDataPath(folder_.path().string()));
    // The fixture's own manager must go first, or it would be present while the earlier run's
    // settings are written.
    engine::Object::DestroyImmediate(&manager_->gameObject());
    struct Case {
        bool music;
        bool sound;
        bool managerFirst;
    };
    const Case cases[] = {
        {true, true, false},
        {false, true, false},
        {true, false, true},
        {false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << ", sound " << c.sound
                                          << (c.managerFirst ? ", manager first" : ", load first"));
        // What an earlier run saved, with no manager to hear it.
        PersistentSettings::ResetCurrent();
        PersistentSettings& earlier = PersistentSettings::GetSettings<PersistentSettings>();
        earlier.Load();
        earlier.SetMusicEnabled(c.music);
        earlier.SetSoundEnabled(c.sound);
        earlier.Save(true);
        // Drops the settings in memory, so the Load below has to get the switches from what was
        // saved.
        PersistentSettings::ResetCurrent();

        // The manager is stored in manager_ because Parameter and TracksStarted read from there.
        if (c.managerFirst) manager_ = Spawn();
        PersistentSettings::GetSettings<PersistentSettings>().Load();
        if (!c.managerFirst) manager_ = Spawn();
        EXPECT_EQ(manager_->IsMusicMuted(), !c.music);
        EXPECT_EQ(manager_->IsSoundMuted(), !c.sound);
        EXPECT_EQ(Parameter(SoundManager::MusicVolumeParameter), c.music ? 0.0f : -80.0f);
        EXPECT_EQ(Parameter(SoundManager::SoundVolumeParameter), c.sound ? 0.0f : -80.0f);
        manager_->PlayPlaylist(Paths({"t0", "t1"}));
        // Only the music switch matters to the playlist. Its first track starts even when muted,
        // but the next one does not follow.
        const std::vector<std::string> expected =
            c.music ? std::vector<std::string>{"t0", "t1"} : std::vector<std::string>{"t0"};
        EXPECT_EQ(TracksStarted(2, 50), expected);
        engine::Object::DestroyImmediate(&manager_->gameObject());
    }
    // The last case's manager is already destroyed, so the pointer must not be left pointing at
    // it.
    manager_ = nullptr;
    PersistentSettings::ResetCurrent();
    engine::Application::Reset();
}

TEST_F(SoundManagerMusicTest, ARandomPlaylistNeverRepeatsATrackUnlessItHasOnlyOne) {
    manager_->SetMusicMuted(false);
    manager_->playlistOrder = static_cast<int>(PlaylistOrder::Random);
    RegisterTracks({"t0", "t1", "t2"}, 0.06);
    manager_->PlayPlaylist(Paths({"t0"}));
    // With a single entry the rule against repeats has to give way, or the music would end after
    // one track.
    EXPECT_EQ(TracksStarted(3), (std::vector<std::string>{"t0", "t0", "t0"}));
    manager_->StopMusic();
    manager_->PlayPlaylist(Paths({"t0", "t1"}));
    const auto two = TracksStarted(6);
    // Without this the loop below would pass on a list that is too short to compare anything.
    ASSERT_EQ(two.size(), 6u);
    for (std::size_t i = 1; i < two.size(); ++i)
        EXPECT_NE(two[i], two[i - 1]) << "two entries alternate";
    manager_->StopMusic();
    manager_->PlayPlaylist(Paths({"t0", "t1", "t2"}));
    const auto three = TracksStarted(30, 3000);
    ASSERT_EQ(three.size(), 30u);
    for (std::size_t i = 1; i < three.size(); ++i)
        EXPECT_NE(three[i], three[i - 1]);
    // As no track follows itself, a missing name would mean that the other two alternated through
    // all 30 starts.
    for (const char* name : {"t0", "t1", "t2"})
        EXPECT_NE(std::find(three.begin(), three.end(), name), three.end()) << name;
}

TEST_F(SoundManagerMusicTest, AShuffledOncePlaylistRepeatsItsShuffledOrderOnEveryPass) {
    manager_->SetMusicMuted(false);
    manager_->playlistOrder = static_cast<int>(PlaylistOrder::ShuffledOnce);
    const std::vector<std::string> names = {"t0", "t1", "t2", "t3", "t4"};
    RegisterTracks(names, 0.06);
    manager_->PlayPlaylist(Paths(names));
    // Ten starts are two full passes over the five entries.
    const auto played = TracksStarted(10, 3000);
    ASSERT_EQ(played.size(), 10u);
    const std::vector<std::string> pass(played.begin(), played.begin() + 5);
    EXPECT_EQ(std::vector<std::string>(played.begin() + 5, played.end()), pass);
    std::vector<std::string> sorted = pass;
    std::sort(sorted.begin(), sorted.end());
    // The names are listed in ascending order, so sorting a pass must give them back exactly. The
    // shuffled order itself is not compared with the original, as a shuffle may leave it
    // unchanged.
    EXPECT_EQ(sorted, names) << "every entry once a pass";
    EXPECT_EQ(Paths(pass), manager_->playlist()) << "the list itself holds the shuffled order";
}

// An empty playlist has no track: nothing changes, what plays goes on.
TEST_F(SoundManagerMusicTest, AnEmptyPlaylistDoesNothing) {
    manager_->SetMusicMuted(false);
    const auto loop = Tone("loop", 440.0, 0.5);
    manager_->PlayLooped(loop);
    manager_->PlayPlaylist({});
    manager_->NextTrack();
    // Every order is tried, because picking or shuffling entries must also cope with there being
    // none.
    for (const int order : {0, 1, 2}) {
        manager_->playlistOrder = order;
        manager_->PlayPlaylist({});
    }
    // Twice the clip's 0.5 s, so a source still playing afterwards shows that the loop survived.
    StepSeconds(1.0);
    EXPECT_TRUE(MusicA().isPlaying());
    EXPECT_TRUE(MusicA().loop());
    EXPECT_EQ(MusicA().clip(), loop);
    EXPECT_FALSE(MusicB().isPlaying());
    EXPECT_TRUE(manager_->playlist().empty());
}

TEST_F(SoundManagerMusicTest, StopMusicEndsThePlaylistAndSilencesBothSources) {
    RegisterTracks({"t0", "t1"}, 0.1);
    manager_->SetMusicMuted(false);
    manager_->PlayPlaylist(Paths({"t0", "t1"}));
    StepFrames(2);
    // Read before the stop, to be compared after half a second in which a transition could have
    // moved it.
    const float levelA = Level("MusicA");
    manager_->StopMusic();
    EXPECT_FALSE(manager_->IsMusicPlaying());
    // Five times a track's length: a playlist still active would have started t1 by then.
    StepSeconds(0.5);
    EXPECT_FALSE(manager_->IsMusicPlaying()) << "the playlist no longer advances";
    EXPECT_EQ(Level("MusicA"), levelA) << "the snapshot stays";
}

TEST_F(SoundManagerMusicTest, AMissingClipOrSnapshotStillMovesTheMusicOn) {
    manager_->PlayMusicClip(Tone("a", 440.0, 1.0));
    manager_->SetTransitionTime(0.1f);
    // No clip exists at this path. The change still goes to source B, which ends up empty and
    // silent.
    manager_->PlayMusicClip(SoundManager::LoadClip("audio/no-such-track"));
    EXPECT_EQ(MusicB().clip(), nullptr);
    EXPECT_FALSE(MusicB().isPlaying());
    runtime().AdvanceRealtime(0.1);
    EXPECT_EQ(Level("MusicA"), -80.0f) << "the transition still takes place";

    // A mixer without the dialog snapshots: the snapshots stay null and a switch only warns.
    const auto plain = engine::AudioMixer::Parse("Plain", R"(group Master
group Music Master
group MusicA Music
group MusicB Music
group Effects Master
snapshot SourceA MusicB=-80
snapshot SourceB MusicA=-80
)");
    SoundManager* other = Spawn(plain);
    EXPECT_NE(other->snapshotA, nullptr);
    EXPECT_EQ(other->dialogSnapshotA, nullptr);
    EXPECT_EQ(other->dialogSnapshotB, nullptr);
    engine::LogCapture log;
    other->PlayMusicClip(Tone("a", 440.0, 1.0));
    other->SetDialogSnapshot(true);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no snapshot 'SourceADialog'"));
    // The null dialog snapshot costs only the change of level; the track goes on.
    EXPECT_TRUE(other->musicSourceA->isPlaying());
}

TEST_F(SoundManagerMusicTest, TrackEndedReachesEveryHandlerEvenWhenOneThrows) {
    RegisterTracks({"t0", "t1"}, 0.1);
    manager_->SetMusicMuted(false);
    int raised = 0;
    // Added before the playlist starts and ahead of the counting handler, so the exception comes
    // before the later handler's turn.
    manager_->TrackEnded += [] { throw engine::InvalidOperationException("a game handler"); };
    manager_->PlayPlaylist(Paths({"t0", "t1"}));
    manager_->TrackEnded += [&] { ++raised; };
    engine::LogCapture log;
    EXPECT_EQ(TracksStarted(3), (std::vector<std::string>{"t0", "t1", "t0"}));
    // Three starts have two track ends between them, and each end raises the event once.
    EXPECT_EQ(raised, 2);
    // The exception is logged at each of the two ends, so a handler that threw once stays
    // registered and is called again.
    EXPECT_EQ(log.Count(engine::LogType::Exception, "a game handler"), 2);
}

}  // namespace
}  // namespace orvo
