#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/util/Event.h"
#include "framework/storage/SoundMuteTarget.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioMixerSnapshot;
class AudioSource;
}  // namespace engine

namespace orvo {

// The order in which a playlist plays its tracks; values outside the three play in list order.
enum class PlaylistOrder : int { Sequential = 0, Random = 1, ShuffledOnce = 2 };

// The framework's sound component. All music and effects pass through one mixer: music plays on
// two sources that take turns, and a change of track is a transition to the new source's mixer
// snapshot, so the mixer carries out the cross-fade. Effects play as one-shots on an effects
// source; a second effects source plays a clip that can be delayed and stopped. Volumes and
// mutes are written as mixer parameters in decibels. Without a mixer the volume, mute, music and
// dialog-snapshot operations log a warning (once each) and do nothing; so does an effect whose
// effects source is not set. The saved mute switches of the user settings apply from the start.
class SoundManager : public engine::MonoBehaviour, public SoundMuteTarget {
  public:
    // Where the mixer is loaded from when none is set.
    static constexpr std::string_view MixerResourcePath = "Orvo/SoundMixer";
    static constexpr std::string_view MasterVolumeParameter = "MasterVolume";
    static constexpr std::string_view MusicVolumeParameter = "MusicVolume";
    static constexpr std::string_view SoundVolumeParameter = "SoundVolume";
    static constexpr std::string_view SnapshotAName = "SourceA";
    static constexpr std::string_view DialogSnapshotAName = "SourceADialog";
    static constexpr std::string_view SnapshotBName = "SourceB";
    static constexpr std::string_view DialogSnapshotBName = "SourceBDialog";
    static constexpr float DefaultTransitionTime = 1.5f;
    // The dialog snapshot moves faster than a change of track, in step with the dialog's show.
    static constexpr float DialogTransitionTime = 0.4f;
    static constexpr float DefaultVolume = 0.8f;

    // Return the cached manager, searching the loaded scenes for an active one when none is
    // cached or it was destroyed; null when there is none. Never creates one.
    static SoundManager* Instance();
    // Return the clip at the resource path ("audio/click"), or null when there is none.
    static std::shared_ptr<engine::AudioClip> LoadClip(std::string_view name);
    // Return the mixer level of a linear volume: below 0 is -80 dB, else min(v, 1) * 100 - 80,
    // so 0.8 is 0 dB and 1 is +20 dB.
    static float ToDecibels(float volume);
    // Return the linear volume of a mixer level, unclamped.
    static float ToVolume(float decibels) { return (decibels + 80.0f) / 100.0f; }

    // Engine messages.
    void Awake() override;
    void Update() override;

    // Load the mixer when unset and look its four snapshots up; without a mixer, warn.
    void BindMixer();

    // Volumes and mutes.
    float TransitionTime() const noexcept { return transitionTime_; }
    // Set the seconds of a change of track; 0 or less (or not finite) stores the default.
    void SetTransitionTime(float seconds);
    bool IsMusicMuted() const noexcept { return musicMuted_; }
    // Mute the music, or unmute it at the stored music volume; writes the mixer on every call.
    void SetMusicMuted(bool muted) override;
    bool IsSoundMuted() const noexcept { return soundMuted_; }
    // Mute the effects, or unmute them at the stored sound volume.
    void SetSoundMuted(bool muted) override;
    // Return the mixer's master level as a volume (0.8 when it cannot be read).
    float MasterVolume() const;
    // Write the master level; no stored copy, no mute.
    void SetMasterVolume(float volume);
    // Return the mixer's music level as a volume, so 0 while muted.
    float MusicVolume() const;
    // Store the music volume and, unless music is muted, write it; NaN raises ArgumentException.
    void SetMusicVolume(float volume);
    // Return the mixer's effects level as a volume, so 0 while muted.
    float SoundVolume() const;
    // Store the effects volume and, unless effects are muted, write it; NaN raises
    // ArgumentException.
    void SetSoundVolume(float volume);

    // Music.
    // Start the clip on the music source that is not current and transition to its snapshot.
    void PlayMusicClip(std::shared_ptr<engine::AudioClip> clip);
    // Return whether either music source plays.
    bool IsMusicPlaying() const;
    // Select the dialog variant (true) or the normal snapshot of the current source. The dialog
    // manager calls it with true when it shows a dialog and with false once its queues are
    // empty; repeating the current choice does nothing.
    void SetDialogSnapshot(bool on);
    // Play nothing for no names, one name looped, several as a playlist.
    void PlayMusic(const std::vector<std::string>& names);
    // Play nothing when first is empty, first looped when no further names, else a playlist of
    // first and the further names.
    void PlayMusic(std::string_view first, const std::vector<std::string>& further);
    // Play one clip looped, ending playlist mode.
    void PlayLooped(std::shared_ptr<engine::AudioClip> clip);
    // Play the clips of the names as a playlist in playlistOrder; an empty list does nothing.
    void PlayPlaylist(std::vector<std::string> names);
    // Play the next entry of the playlist; nothing when the playlist is empty.
    void NextTrack();
    // End playlist mode and stop both music sources; the snapshot stays.
    void StopMusic();

    // Effects.
    // Play the clip once on the effects source (on the second one when asked); null is ignored,
    // and so is a source that is not set (said once).
    void PlaySound(std::shared_ptr<engine::AudioClip> clip, bool secondSource = false);
    // Play the clip at the resource path once; a missing clip plays nothing.
    void PlaySoundNamed(std::string_view clipName, bool secondSource = false);
    // Make the clip the second source's clip and play it, after the seconds when above 0.
    void PlayOnSecondSource(std::shared_ptr<engine::AudioClip> clip, float delay = 0.0f);
    // PlayOnSecondSource of the clip at the resource path, without delay.
    void PlayOnSecondSourceNamed(std::string_view clipName);
    // Stop the second effects source.
    void StopSecondSource();

    // State of the running playlist.
    const std::vector<std::string>& playlist() const noexcept { return playlist_; }
    int trackIndex() const noexcept { return trackIndex_; }
    bool isDialogSnapshotOn() const noexcept { return dialogSnapshotOn_; }

    // Configuration, set by the prefab; the snapshots are filled by BindMixer.
    std::shared_ptr<engine::AudioMixer> mixer;
    engine::Handle<engine::AudioSource> musicSourceA;
    engine::Handle<engine::AudioSource> musicSourceB;
    // Other components route their own sources to this source's mixer group.
    engine::Handle<engine::AudioSource> effectsSource;
    engine::Handle<engine::AudioSource> secondEffectsSource;
    std::shared_ptr<engine::AudioMixerSnapshot> snapshotA;
    std::shared_ptr<engine::AudioMixerSnapshot> snapshotB;
    std::shared_ptr<engine::AudioMixerSnapshot> dialogSnapshotA;
    std::shared_ptr<engine::AudioMixerSnapshot> dialogSnapshotB;
    int playlistOrder = static_cast<int>(PlaylistOrder::Sequential);

    // Raised when a playlist's track has ended (both music sources fell silent).
    engine::Event<> TrackEnded;

  private:
    enum StateFlag : std::uint8_t { kMusicOn = 1u << 0, kPlaylist = 1u << 1 };
    // What is missing, each said once: the mixer for a kind of operation, or an effects source.
    enum class Warning : std::uint8_t {
        Volume,
        Mute,
        Music,
        DialogSnapshot,
        NoEffectsSource,
        NoSecondEffectsSource
    };

    void WarnOnce(Warning kind, const std::string& message);
    bool HasMixer(Warning use, std::string_view operation);
    void WriteVolume(std::string_view parameter, float volume);
    float ReadVolume(std::string_view parameter) const;
    void Transition(const std::shared_ptr<engine::AudioMixerSnapshot>& snapshot,
                    std::string_view snapshotName, float seconds);
    engine::AudioSource& Source(const engine::Handle<engine::AudioSource>& source,
                                const char* field) const;
    void StopFollowingTracks();

    static inline engine::Handle<SoundManager> instance_;

    std::vector<std::string> playlist_;
    int trackIndex_ = -1;
    std::uint8_t stateFlags_ = 0;
    std::uint8_t warned_ = 0;
    engine::EventToken nextTrackToken_;
    bool sourceAActive_ = false;
    bool dialogSnapshotOn_ = false;
    bool musicMuted_ = false;
    bool soundMuted_ = false;
    float musicVolume_ = DefaultVolume;
    float soundVolume_ = DefaultVolume;
    float transitionTime_ = DefaultTransitionTime;
};

}  // namespace orvo
