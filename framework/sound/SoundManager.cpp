/*
 * Plays music and sound effects and sets volumes and mutes through an audio mixer. Music
 * alternates between two sources: a new track starts on the other one, and a mixer snapshot shifts
 * the levels over to it. For a playlist, Update notices that both sources are silent and raises
 * TrackEnded, whose handler picks and starts the next track. Without a mixer, the calls that need
 * one warn once per kind and do nothing.
 */
#include "framework/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Transform.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/core/Utils.h"
#include "framework/storage/PersistentSettings.h"

namespace orvo {
namespace {

SoundMuteTarget* FindMuteTarget() {
    return SoundManager::Instance();
}

// NaN has to be stopped here: it fails both comparisons in ToDecibels and would reach the mixer as
// NaN.
float RequireNumber(float volume, const char* operation) {
    if (std::isnan(volume))
        throw engine::ArgumentException(std::string("SoundManager::") + operation +
                                        ": the volume is NaN");
    return volume;
}

}  // namespace

// The found manager is remembered; the scene is searched again only while the handle is empty. The
// result is null when there is no manager.
SoundManager* SoundManager::Instance() {
    if (!instance_) instance_ = engine::Object::FindObjectOfType<SoundManager>();
    return instance_.Get();
}

std::shared_ptr<engine::AudioClip> SoundManager::LoadClip(std::string_view name) {
    if (name.empty()) return nullptr;
    return engine::Resources::Load<engine::AudioClip>(name);
}

// The scale is linear in decibels, with 100 between silence and full: 0.5 gives the minimum plus
// 50. Below 0 counts as 0 and above 1 as 1.
float SoundManager::ToDecibels(float volume) {
    if (volume < 0.0f) return engine::AudioMixer::kMinDecibels;
    return std::min(volume, 1.0f) * 100.0f + engine::AudioMixer::kMinDecibels;
}

void SoundManager::Awake() {
    // Comes first, because a mute set while there is no mixer is dropped.
    BindMixer();
    if (transform().parent() == nullptr) engine::Object::DontDestroyOnLoad(&gameObject());
    // The user settings mute through whichever manager the scenes hold; they never make one.
    PersistentSettings::SetSoundMuteLookup(&FindMuteTarget);
    // Settings loaded before the manager came hold their saved mutes from its start on.
    PersistentSettings::ApplySavedMutes(*this);
}

void SoundManager::BindMixer() {
    if (!mixer) mixer = engine::Resources::Load<engine::AudioMixer>(MixerResourcePath);
    if (!mixer) {
        engine::Debug::LogWarning(
            "SoundManager '" + name() + "': no mixer is set and none is at '" +
            std::string(MixerResourcePath) + "'; volumes, mutes and music do nothing");
        return;
    }
    // A snapshot the mixer lacks is not reported here but by Transition, when it is needed.
    snapshotA = mixer->FindSnapshot(SnapshotAName);
    dialogSnapshotA = mixer->FindSnapshot(DialogSnapshotAName);
    snapshotB = mixer->FindSnapshot(SnapshotBName);
    dialogSnapshotB = mixer->FindSnapshot(DialogSnapshotBName);
}

void SoundManager::Update() {
    // A playlist moves on only once both sources fell silent, and not while music is muted.
    if (stateFlags_ != (kMusicOn | kPlaylist) || !TrackEnded.HasHandlers()) return;
    if (IsMusicPlaying()) return;
    engine::GuardedInvoke(TrackEnded, "SoundManager::TrackEnded");
}

void SoundManager::WarnOnce(Warning kind, const std::string& message) {
    // Each kind has one bit of an 8-bit mask, kind 3 the value 8, so Warning values must stay
    // within 0 to 7.
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
    if ((warned_ & bit) != 0) return;
    warned_ |= bit;
    engine::Debug::LogWarning(message);
}

// Operations that share a kind share the one warning: after SetMusicMuted has warned,
// SetSoundMuted stays quiet.
bool SoundManager::HasMixer(Warning use, std::string_view operation) {
    if (mixer) return true;
    WarnOnce(use, "SoundManager '" + name() + "' has no mixer; " + std::string(operation) +
                      " and its kind do nothing");
    return false;
}

void SoundManager::WriteVolume(std::string_view parameter, float volume) {
    mixer->SetFloat(parameter, ToDecibels(volume));
}

float SoundManager::ReadVolume(std::string_view parameter) const {
    // Without a mixer the result is the volume that belongs to 0 decibels.
    float decibels = 0.0f;
    if (mixer) mixer->GetFloat(parameter, decibels);
    return ToVolume(decibels);
}

// A missing snapshot warns on each call and leaves the levels as they are.
void SoundManager::Transition(const std::shared_ptr<engine::AudioMixerSnapshot>& snapshot,
                              std::string_view snapshotName, float seconds) {
    if (!snapshot) {
        engine::Debug::LogWarning("SoundManager '" + name() + "': the mixer has no snapshot '" +
                                  std::string(snapshotName) + "'");
        return;
    }
    snapshot->TransitionTo(seconds);
}

engine::AudioSource& SoundManager::Source(const engine::Handle<engine::AudioSource>& source,
                                          const char* field) const {
    engine::AudioSource* found = source.Get();
    if (found == nullptr)
        throw engine::NullReferenceException("SoundManager '" + name() + "': " + field +
                                             " is not set");
    return *found;
}

void SoundManager::SetTransitionTime(float seconds) {
    // Zero, negative, infinite and NaN times fall back to the default.
    transitionTime_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : DefaultTransitionTime;
}

// Muting lowers the music parameter but stops no source. Clearing kMusicOn also holds a playlist:
// a track that ends while muted is followed only after unmuting.
void SoundManager::SetMusicMuted(bool muted) {
    if (!HasMixer(Warning::Mute, "SetMusicMuted")) return;
    if (muted) {
        stateFlags_ &= static_cast<std::uint8_t>(~kMusicOn);
    } else {
        stateFlags_ |= kMusicOn;
    }
    musicMuted_ = muted;
    // The remembered volume comes back on unmuting: 0.5, muted, set to 0.8, then unmuted writes
    // 0.8.
    WriteVolume(MusicVolumeParameter, muted ? 0.0f : musicVolume_);
}

void SoundManager::SetSoundMuted(bool muted) {
    if (!HasMixer(Warning::Mute, "SetSoundMuted")) return;
    soundMuted_ = muted;
    WriteVolume(SoundVolumeParameter, muted ? 0.0f : soundVolume_);
}

float SoundManager::MasterVolume() const {
    return ReadVolume(MasterVolumeParameter);
}

void SoundManager::SetMasterVolume(float volume) {
    RequireNumber(volume, "SetMasterVolume");
    if (!HasMixer(Warning::Volume, "SetMasterVolume")) return;
    WriteVolume(MasterVolumeParameter, volume);
}

// Reads the mixer, not musicVolume_, so while muted it reports the muted level.
float SoundManager::MusicVolume() const {
    return ReadVolume(MusicVolumeParameter);
}

void SoundManager::SetMusicVolume(float volume) {
    RequireNumber(volume, "SetMusicVolume");
    if (!HasMixer(Warning::Volume, "SetMusicVolume")) return;
    // Remembered even while muted, and unclamped: 1.5 is kept as 1.5 though the mixer gets the
    // level of 1.
    musicVolume_ = volume;
    if (!musicMuted_) WriteVolume(MusicVolumeParameter, volume);
}

float SoundManager::SoundVolume() const {
    return ReadVolume(SoundVolumeParameter);
}

void SoundManager::SetSoundVolume(float volume) {
    RequireNumber(volume, "SetSoundVolume");
    if (!HasMixer(Warning::Volume, "SetSoundVolume")) return;
    soundVolume_ = volume;
    if (!soundMuted_) WriteVolume(SoundVolumeParameter, volume);
}

// With A active the clip goes to B, then the snapshot of B is faded in over the transition time.
// The old source is not stopped here; its track runs on under the fade.
void SoundManager::PlayMusicClip(std::shared_ptr<engine::AudioClip> clip) {
    if (!HasMixer(Warning::Music, "PlayMusicClip")) return;
    const bool toA = !sourceAActive_;
    engine::AudioSource& target =
        toA ? Source(musicSourceA, "musicSourceA") : Source(musicSourceB, "musicSourceB");
    target.SetClip(std::move(clip));
    target.Play();
    // The normal snapshot whatever the dialog state: a new track comes in at full level.
    if (toA) {
        Transition(snapshotA, SnapshotAName, transitionTime_);
    } else {
        Transition(snapshotB, SnapshotBName, transitionTime_);
    }
    // Flipped last, so a source that is not set throws with the old one still marked active.
    sourceAActive_ = toA;
}

bool SoundManager::IsMusicPlaying() const {
    return Source(musicSourceA, "musicSourceA").isPlaying() ||
           Source(musicSourceB, "musicSourceB").isPlaying();
}

void SoundManager::SetDialogSnapshot(bool on) {
    // A repeated value must not start the transition again.
    if (on == dialogSnapshotOn_) return;
    if (!HasMixer(Warning::DialogSnapshot, "SetDialogSnapshot")) return;
    dialogSnapshotOn_ = on;
    if (sourceAActive_) {
        if (on) {
            Transition(dialogSnapshotA, DialogSnapshotAName, DialogTransitionTime);
        } else {
            Transition(snapshotA, SnapshotAName, DialogTransitionTime);
        }
    } else if (on) {
        Transition(dialogSnapshotB, DialogSnapshotBName, DialogTransitionTime);
    } else {
        Transition(snapshotB, SnapshotBName, DialogTransitionTime);
    }
}

void SoundManager::PlayMusic(const std::vector<std::string>& names) {
    if (names.empty()) return;
    if (names.size() == 1) {
        PlayLooped(LoadClip(names.front()));
    } else {
        PlayPlaylist(names);
    }
}

void SoundManager::PlayMusic(std::string_view first, const std::vector<std::string>& further) {
    if (first.empty()) return;
    if (further.empty()) {
        PlayLooped(LoadClip(first));
        return;
    }
    std::vector<std::string> names;
    names.reserve(further.size() + 1);
    names.emplace_back(first);
    names.insert(names.end(), further.begin(), further.end());
    PlayPlaylist(std::move(names));
}

// Ends the playlist but leaves the playing track alone. The flag and the handler go together, as
// Update needs both to move on.
void SoundManager::StopFollowingTracks() {
    stateFlags_ &= static_cast<std::uint8_t>(~kPlaylist);
    TrackEnded.Remove(nextTrackToken_);
    nextTrackToken_ = {};
}

void SoundManager::PlayLooped(std::shared_ptr<engine::AudioClip> clip) {
    if (!HasMixer(Warning::Music, "PlayLooped")) return;
    // Both are set, since PlayMusicClip decides which one plays.
    Source(musicSourceA, "musicSourceA").SetLoop(true);
    Source(musicSourceB, "musicSourceB").SetLoop(true);
    StopFollowingTracks();
    PlayMusicClip(std::move(clip));
}

void SoundManager::PlayPlaylist(std::vector<std::string> names) {
    // An empty list has no track to play; the music that plays goes on untouched.
    if (names.empty()) return;
    if (!HasMixer(Warning::Music, "PlayPlaylist")) return;
    playlist_ = std::move(names);
    Source(musicSourceA, "musicSourceA").SetLoop(false);
    Source(musicSourceB, "musicSourceB").SetLoop(false);
    stateFlags_ |= kPlaylist;
    // Subscribed once however often a playlist starts, so a track end advances by one entry.
    TrackEnded.Remove(nextTrackToken_);
    // The handler holds a handle rather than this, so it does nothing once the manager is
    // destroyed.
    nextTrackToken_ = TrackEnded.Add([handle = engine::Handle<SoundManager>(this)] {
        if (SoundManager* manager = handle.Get()) manager->NextTrack();
    });
    // Stands before the first entry: stepping by one gives 0, and a random draw can take any
    // entry.
    trackIndex_ = -1;
    // The order is shuffled once per start and repeats in each round.
    if (playlistOrder == static_cast<int>(PlaylistOrder::ShuffledOnce)) Shuffle(playlist_);
    NextTrack();
}

void SoundManager::NextTrack() {
    if (playlist_.empty()) return;
    const auto count = static_cast<std::int32_t>(playlist_.size());
    if (playlistOrder == static_cast<int>(PlaylistOrder::Random)) {
        // A single entry has no other index to draw, so the loop below would not end.
        if (count == 1) {
            trackIndex_ = 0;
        } else {
            std::int32_t index = trackIndex_;
            // Draws until the index differs, so no index comes twice in a row: with 3 entries and
            // 1 last played, the result is 0 or 2.
            while (index == trackIndex_)
                index = Utils::SharedRandom().Next(count);
            trackIndex_ = index;
        }
    } else {
        // Steps and wraps: with 3 entries the index runs -1, 0, 1, 2, 0.
        trackIndex_ = trackIndex_ + 1 >= count ? 0 : trackIndex_ + 1;
    }
    PlayMusicClip(LoadClip(playlist_[static_cast<std::size_t>(trackIndex_)]));
}

void SoundManager::StopMusic() {
    // Comes first, or Update would take the silence for a track's end and start the next one.
    StopFollowingTracks();
    Source(musicSourceA, "musicSourceA").Stop();
    Source(musicSourceB, "musicSourceB").Stop();
}

void SoundManager::PlaySound(std::shared_ptr<engine::AudioClip> clip, bool secondSource) {
    if (!clip) return;
    // Effects are played from everywhere, a button press among them; a prefab without the source
    // loses its effects, not the caller's work.
    engine::AudioSource* source = secondSource ? secondEffectsSource.Get() : effectsSource.Get();
    if (source == nullptr) {
        const char* field = secondSource ? "secondEffectsSource" : "effectsSource";
        WarnOnce(
            secondSource ? Warning::NoSecondEffectsSource : Warning::NoEffectsSource,
            "SoundManager '" + name() + "': " + field + " is not set; its effects play nothing");
        return;
    }
    source->PlayOneShot(std::move(clip), 1.0f);
}

void SoundManager::PlaySoundNamed(std::string_view clipName, bool secondSource) {
    PlaySound(LoadClip(clipName), secondSource);
}

// Sets the source's own clip, replacing the last one, and throws when the source is not set, where
// PlaySound only warns. A zero, negative or NaN delay plays at once.
void SoundManager::PlayOnSecondSource(std::shared_ptr<engine::AudioClip> clip, float delay) {
    engine::AudioSource& source = Source(secondEffectsSource, "secondEffectsSource");
    source.SetClip(std::move(clip));
    if (delay > 0.0f) {
        source.PlayDelayed(delay);
    } else {
        source.Play();
    }
}

void SoundManager::PlayOnSecondSourceNamed(std::string_view clipName) {
    PlayOnSecondSource(LoadClip(clipName), 0.0f);
}

void SoundManager::StopSecondSource() {
    Source(secondEffectsSource, "secondEffectsSource").Stop();
}

}  // namespace orvo
