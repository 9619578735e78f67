#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class Transform;

// Plays clips on its game object: one clip at a time (Play, Stop, Pause, time) plus any number
// of overlapping one-shots. The level is volume times the output group's level; volume may
// exceed 1. Pitch 0 holds the sound where it is; a negative pitch plays it backwards at that
// rate. Spatial blend 0 is plain stereo sound, 1 is heard from the object's place relative to
// the AudioListener. Settings, the mix, the listener and delayed starts reach the sound once a
// frame, when the AudioDriver brings every source up to date before mixing; without a driver
// nothing plays.
class AudioSource : public Behaviour {
  public:
    // One-shots of one source beyond this cut off the oldest.
    static constexpr int kMaxOneShots = 16;

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;

    // Playback.
    // Play the clip from the start (from the end at a negative pitch), or from the time set
    // before; a disabled source logs a warning and plays nothing.
    void Play();
    // Play the clip after the seconds of real time.
    void PlayDelayed(float seconds);
    // Play a clip over whatever plays, at volume times the scale; null is ignored.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Stop the clip and the one-shots.
    void Stop();
    // Pause and resume the clip and the one-shots.
    void Pause();
    void UnPause();
    // Return whether the clip plays (also while paused by pitch 0 or waiting for its delay).
    bool isPlaying() const;
    // Return the clip's position in seconds.
    float time() const;
    // Move the clip's position; before Play, where the next Play starts.
    void SetTime(float seconds);

    // Settings.
    const std::shared_ptr<AudioClip>& clip() const noexcept { return clip_; }
    // Set the clip the next Play plays; a playing clip stops.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const noexcept { return volume_; }
    // Set the volume; negative is 0, non-finite raises ArgumentException.
    void SetVolume(float volume);
    float pitch() const noexcept { return pitch_; }
    // Set the pitch; non-finite raises ArgumentException.
    void SetPitch(float pitch);
    bool loop() const noexcept { return loop_; }
    void SetLoop(bool loop);
    bool mute() const noexcept { return mute_; }
    void SetMute(bool mute);
    float spatialBlend() const noexcept { return spatialBlend_; }
    // Set the blend of 2D (0) and 3D (1) sound, clamped to 0..1.
    void SetSpatialBlend(float blend);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const noexcept {
        return group_;
    }
    // Route the source to a mixer group; null plays at its own volume.
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    // Frame work, called by the AudioDriver.
    // Bring the voices up to date after realSeconds: mix levels, listener, delayed start,
    // finished one-shots.
    void Sync(double realSeconds, const Transform* listener);
    // Return the enabled sources.
    static const std::vector<AudioSource*>& Enabled();

  private:
    struct OneShot {
        AudioVoice voice;
        float scale;
    };

    VoiceSettings Settings(float volumeScale) const;
    void ApplySettings();
    void StartClip(double seconds);

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    AudioVoice voice_;
    std::vector<OneShot> oneShots_;
    Vector3 relativePosition_;
    double delay_ = -1.0;      // seconds until a delayed play starts; negative when none
    double startTime_ = -1.0;  // where the next Play starts; negative when not set
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
};

}  // namespace engine
