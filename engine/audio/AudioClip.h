#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Decoded sound data: 16-bit samples, interleaved by channel (mono or stereo). Clips are shared
// assets; whatever plays a clip holds a shared pointer, so a clip outlives the scene that loaded
// it for as long as someone holds it.
class AudioClip : public Object {
  public:
    // The largest clip accepted, in samples over all channels (about 12 minutes of 44.1 kHz
    // stereo); longer files are not sounds of this game.
    static constexpr std::int64_t kMaxSamples = 64ll * 1024 * 1024;

    // Make a clip from float samples in [-1, 1], interleaved by channel. Channels must be 1 or 2,
    // the frequency 1000 to 192000 Hz and the sample count a multiple of the channel count;
    // anything else raises ArgumentException.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::span<const float> samples);
    // Decode a WAV or OGG file; a missing, unreadable or oversized file logs an error naming
    // the file and gives null.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& filePath, std::string name);
    // Let Resources load "wav" and "ogg" files as clips.
    static void RegisterLoaders();

    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);
    ~AudioClip() override;

    // Return the length in seconds.
    float length() const noexcept {
        return static_cast<float>(samplesPerChannel()) / static_cast<float>(frequency_);
    }
    // Return the length in samples per channel.
    int samples() const noexcept { return static_cast<int>(samplesPerChannel()); }
    int channels() const noexcept { return channels_; }
    int frequency() const noexcept { return frequency_; }
    // Return the samples, interleaved by channel.
    const std::vector<std::int16_t>& data() const noexcept { return data_; }

    // Return the OpenAL buffer of the clip on the open device, played forwards or reversed;
    // made on first use. For the audio layer.
    unsigned Buffer(bool reversed) const;

  private:
    std::int64_t samplesPerChannel() const noexcept {
        return static_cast<std::int64_t>(data_.size()) / channels_;
    }

    int channels_;
    int frequency_;
    std::vector<std::int16_t> data_;
    // Buffers belong to one device; a clip kept across a device change makes them anew.
    mutable std::uint64_t bufferDevice_ = 0;
    mutable unsigned buffers_[2] = {0, 0};
};

}  // namespace engine
