#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

// What a voice is told each time its owner's settings or the mix change.
struct VoiceSettings {
    float gain = 1.0f;   // linear, above 1 allowed
    float pitch = 1.0f;  // 0 holds the sound, negative plays it backwards
    bool loop = false;
    Vector3 position;  // relative to the listener, in OpenAL's axes; zero for 2D sound
};

// One clip playing on one OpenAL source. OpenAL has no negative pitch, so a voice playing
// backwards plays the clip's reversed buffer from the mirrored offset; at pitch 0 the source is
// paused, since OpenAL's smallest step still creeps forward. A voice that turns round starts the
// other buffer on a second source and fades the first out over the same mix, so the two
// cross-fade instead of clicking. Positions are in seconds of the clip played forwards, whichever
// buffer is playing.
class AudioVoice {
  public:
    AudioVoice() = default;
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;
    AudioVoice(AudioVoice&& other) noexcept;
    AudioVoice& operator=(AudioVoice&& other) noexcept;

    // Start the clip at a position (clamped into the clip) with the settings.
    void Start(std::shared_ptr<AudioClip> clip, double seconds, const VoiceSettings& settings);
    // Stop and let go of the clip.
    void Stop();
    // Pause or resume at the caller's request (independent of the hold at pitch 0).
    void SetPaused(bool paused);
    // Apply changed settings; only what differs from the last call reaches OpenAL.
    void Apply(const VoiceSettings& settings);
    // Move to a position in seconds (clamped into the clip).
    void Seek(double seconds);

    // Return whether the voice was started and has not reached its end or been stopped.
    bool IsPlaying() const;
    bool paused() const noexcept { return paused_; }
    // Return the position in seconds, 0 when stopped.
    double time() const;
    const std::shared_ptr<AudioClip>& clip() const noexcept { return clip_; }

  private:
    bool Bound() const noexcept;
    // Take a new source of the current device and give it the voice's fixed settings.
    void Adopt(unsigned source);
    void Bind(bool reversed, double seconds, const VoiceSettings& settings);
    void Release() noexcept;
    void UpdateRunState();
    // Move the bound source to a position in seconds (clamped into the clip).
    void SetOffset(double seconds);
    // Play on in the other direction from where the voice is, cross-fading the two sources.
    void Turn(const VoiceSettings& settings);
    // Stop and free the source that faded out after a turn.
    void ReleaseFading() noexcept;

    std::shared_ptr<AudioClip> clip_;
    VoiceSettings applied_;
    unsigned source_ = 0;
    unsigned fading_ = 0;   // the source a turn faded out, still mixing its fade
    int fadingFrames_ = 0;  // settings applied since the turn
    std::uint64_t device_ = 0;
    float maxGain_ = 1.0f;
    bool reversed_ = false;
    bool paused_ = false;
    bool started_ = false;
};

}  // namespace engine
