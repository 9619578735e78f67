/*
 * Turns float samples or sound files into 16-bit clips and uploads them to OpenAL on demand.
 * Create and LoadFile both end in the constructor, which enforces the channel, rate and length
 * rules; bad arguments from code throw, while a rejected file is logged and gives null. Buffer
 * uploads one copy per direction when first asked and caches its handle along with the id of the
 * device that owns it. The destructor uses that id to decide whether it has anything to delete.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioDevice.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// The error messages below repeat both bounds as plain text, so a change here has to be made there
// too.
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 192000;
// Sound files above this size are not assets of this game.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

std::shared_ptr<AudioClip> FailLoad(const std::string& filePath, const std::string& reason) {
    Debug::LogError("Audio file '" + filePath + "' cannot be loaded: " + reason);
    return nullptr;
}

struct SoundFile {
    SNDFILE* file = nullptr;
    ~SoundFile() {
        if (file != nullptr) sf_close(file);
    }
};

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency,
                     std::vector<std::int16_t> samples)
    : Object(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      data_(std::move(samples)) {
    // This check has to come first: the sample count is divided by the channel count below, and
    // zero channels would divide by zero. The name is read through this->name() because the
    // parameter has been moved from.
    if (channels_ != 1 && channels_ != 2)
        throw ArgumentException("AudioClip '" + this->name() + "': " + std::to_string(channels_) +
                                " channels; only mono and stereo are supported");
    if (frequency_ < kMinFrequency || frequency_ > kMaxFrequency)
        throw ArgumentException("AudioClip '" + this->name() + "': frequency " +
                                std::to_string(frequency_) + " Hz is outside 1000 to 192000");
    if (data_.size() % static_cast<std::size_t>(channels_) != 0)
        throw ArgumentException("AudioClip '" + this->name() +
                                "': " + std::to_string(data_.size()) +
                                " samples do not divide into whole frames");
    if (static_cast<std::int64_t>(data_.size()) > kMaxSamples)
        throw ArgumentException("AudioClip '" + this->name() + "': too long");
}

AudioClip::~AudioClip() {
    AudioDevice* device = AudioDevice::Current();
    // Buffer names belong to the device that made them. If that device is gone, its Close has
    // already deleted them, and the same number may now name another clip's buffer on the new
    // device.
    if (device == nullptr || device->id() != bufferDevice_) return;
    for (unsigned buffer : buffers_) {
        if (buffer != 0) device->DeleteBuffer(buffer);
    }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::span<const float> samples) {
    // Checked before the conversion buffer is allocated; the channel and rate rules are left to
    // the constructor.
    if (static_cast<std::int64_t>(samples.size()) > kMaxSamples)
        throw ArgumentException("AudioClip::Create '" + name + "': too many samples");
    std::vector<std::int16_t> data(samples.size());
    std::transform(samples.begin(), samples.end(), data.begin(), [](float sample) {
        // NaN and infinity become silence. 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384,
        // so the scale is symmetric and -32768 is not produced.
        const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
        return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    });
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& filePath, std::string name) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(filePath, error);
    if (error) return FailLoad(filePath, "the file cannot be read (" + error.message() + ")");
    if (bytes > kMaxFileBytes) return FailLoad(filePath, "larger than 64 MiB");
    SF_INFO info{};
    SoundFile sound;
    sound.file = sf_open(filePath.c_str(), SFM_READ, &info);
    if (sound.file == nullptr)
        return FailLoad(filePath,
                        std::string("not a WAV or OGG sound (") + sf_strerror(nullptr) + ")");
    if (info.channels != 1 && info.channels != 2)
        return FailLoad(filePath, std::to_string(info.channels) +
                                      " channels; only mono and stereo are supported");
    if (info.samplerate < kMinFrequency || info.samplerate > kMaxFrequency)
        return FailLoad(filePath, "sample rate " + std::to_string(info.samplerate) +
                                      " Hz is outside 1000 to 192000");
    // Dividing the limit, rather than multiplying the frame count, avoids overflow on a huge count
    // in the header. Stereo allows 67108864 / 2 = 33554432 frames.
    if (info.frames <= 0 || info.frames > kMaxSamples / info.channels)
        return FailLoad(
            filePath, "length of " + std::to_string(info.frames) + " frames is empty or too long");
    std::vector<std::int16_t> data(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_short(sound.file, data.data(), info.frames);
    if (read <= 0) return FailLoad(filePath, "its sound data is damaged");
    // The decoder may deliver fewer frames than the header announced; the clip keeps what was
    // read, which is still a whole number of frames.
    data.resize(static_cast<std::size_t>(read * info.channels));
    return std::make_shared<AudioClip>(std::move(name), info.channels, info.samplerate,
                                       std::move(data));
}

void AudioClip::RegisterLoaders() {
    for (const char* extension : {"wav", "ogg"}) {
        Resources::RegisterFileLoader(extension,
                                      [](const std::string& filePath, const std::string& name) {
                                          return LoadFile(filePath, name);
                                      });
    }
}

unsigned AudioClip::Buffer(bool reversed) const {
    AudioDevice* device = AudioDevice::Current();
    if (device == nullptr) return 0;
    // Handles from an earlier device are forgotten, not deleted, since they mean nothing on this
    // one.
    if (device->id() != bufferDevice_) {
        bufferDevice_ = device->id();
        buffers_[0] = buffers_[1] = 0;
    }
    // A reference into the cache, so the assignment below also stores the handle. If MakeBuffer
    // throws, the slot stays 0 and a later call tries again.
    unsigned& buffer = buffers_[reversed ? 1 : 0];
    if (buffer != 0) return buffer;
    buffer = device->MakeBuffer();
    const ALenum format = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // Fits a 32-bit ALsizei: at most 67108864 samples of 2 bytes make 134217728.
    const auto bytes = static_cast<ALsizei>(data_.size() * sizeof(std::int16_t));
    if (!reversed) {
        alBufferData(buffer, format, data_.data(), bytes, frequency_);
        return buffer;
    }
    // Frames reversed, channels kept in place, so the reversed stereo image stays the same.
    std::vector<std::int16_t> backwards(data_.size());
    const std::size_t frames = data_.size() / static_cast<std::size_t>(channels_);
    // Stereo L0 R0 L1 R1 becomes L1 R1 L0 R0: for frame 0, channel 1 the source index is (2 - 1 -
    // 0) * 2 + 1 = 3.
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels_; ++channel)
            backwards[frame * channels_ + channel] =
                data_[(frames - 1 - frame) * channels_ + channel];
    }
    alBufferData(buffer, format, backwards.data(), bytes, frequency_);
    return buffer;
}

}  // namespace engine
