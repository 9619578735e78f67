/*
 * Owns the one open OpenAL device together with its context, sources and buffers. The constructor
 * tries the system's output if asked and falls back to a loopback device, whose mix Advance pulls
 * in chunks and either discards or writes to a WAV file. A device that opened gets a fresh id and
 * becomes the current one. MakeSource and MakeBuffer record the names they hand out, and Close
 * uses those records to release what is left before the context and the device go.
 */
#include "engine/audio/AudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Mixed in chunks so the mix buffer stays small whatever the frame's length.
constexpr int kChunkFrames = 1024;
// A stall longer than this is not caught up on: the sound of the rest is skipped, as a real
// device skips it too.
constexpr double kMaxAdvanceSeconds = 10.0;

AudioDevice* g_current = nullptr;
// Ids start at 1 and are not reused, so 0 can mean no device, and a clip can tell a new device
// from an old one even at the same address.
std::uint64_t g_nextId = 1;

ALCdevice* Device(void* device) {
    return static_cast<ALCdevice*>(device);
}

}  // namespace

// An exception that leaves the constructor skips the destructor, so OpenLoopback has to release
// what it opened before it throws.
AudioDevice::AudioDevice(const AudioOutput& output) : kind_(output.kind) {
    if (g_current != nullptr)
        throw InvalidOperationException("An audio device is already open; only one may be");
    if (output.frequency < 8000 || output.frequency > 192000)
        throw ArgumentOutOfRangeException("AudioDevice: mixing rate " +
                                          std::to_string(output.frequency) +
                                          " Hz is outside 8000 to 192000");
    if (kind_ == AudioOutput::Kind::System && !OpenSystem(output)) {
        Debug::LogWarning(
            "No sound device could be opened" +
            (output.deviceName.empty() ? std::string() : " ('" + output.deviceName + "')") +
            "; sound is mixed and discarded");
        kind_ = AudioOutput::Kind::Null;
    }
    if (kind_ != AudioOutput::Kind::System) {
        // The catch looks at output.kind because kind_ is already Null after a fallback. A caller
        // that asked for Null or WaveFile gets the exception.
        try {
            OpenLoopback(output);
        } catch (const EngineException& error) {
            // Asked for sound and none to be had: the game runs silent rather than not at all.
            if (output.kind != AudioOutput::Kind::System) throw;
            Debug::LogError(std::string("Sound is off: ") + error.what());
            // No id is assigned and g_current stays null, so Current() gives null and clips return
            // buffer 0.
            return;
        }
    }
    id_ = g_nextId++;
    g_current = this;
}

AudioDevice::~AudioDevice() {
    Close();
    // A device whose opening failed quietly was not registered, so it must not clear the entry of
    // another one.
    if (g_current == this) g_current = nullptr;
}

AudioDevice* AudioDevice::Current() noexcept {
    return g_current;
}

std::uint64_t AudioDevice::CurrentId() noexcept {
    return g_current != nullptr ? g_current->id_ : 0;
}

bool AudioDevice::OpenSystem(const AudioOutput& output) {
    ALCdevice* device =
        alcOpenDevice(output.deviceName.empty() ? nullptr : output.deviceName.c_str());
    if (device == nullptr) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    device_ = device;
    context_ = context;
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    // The system device runs at its own rate, as output.frequency is not passed to it; 44100 is
    // assumed if the query gives no positive value.
    frequency_ = frequency > 0 ? frequency : 44100;
    return true;
}

void AudioDevice::OpenLoopback(const AudioOutput& output) {
    frequency_ = output.frequency;
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device == nullptr) throw EngineException("OpenAL Soft refused a loopback device");
    // No HRTF and no limiter: what is written is the plain mix, so tests can measure it.
    const ALCint attributes[] = {ALC_FREQUENCY,
                                 frequency_,
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        throw EngineException("OpenAL Soft refused a loopback context at " +
                              std::to_string(frequency_) + " Hz");
    }
    // Stored before the wave file is opened, so that Close can release both if that step fails.
    device_ = device;
    context_ = context;
    // Two floats per stereo frame: 1024 * 2 = 2048 values.
    mixBuffer_.resize(static_cast<std::size_t>(kChunkFrames) * 2);
    if (output.kind != AudioOutput::Kind::WaveFile) return;
    SF_INFO info{};
    info.samplerate = frequency_;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    wave_ = sf_open(output.filePath.c_str(), SFM_WRITE, &info);
    if (wave_ == nullptr) {
        const std::string reason = sf_strerror(nullptr);
        Close();
        throw IOException("Cannot write the sound output file '" + output.filePath +
                          "': " + reason);
    }
}

void AudioDevice::Advance(double seconds) {
    // A system device pulls its mix by itself. The negated comparison also turns away NaN, which
    // `seconds <= 0.0` would let through.
    if (kind_ == AudioOutput::Kind::System || device_ == nullptr || !(seconds > 0.0)) return;
    // The fraction of a frame is carried to the next call so that rounding does not add up. At
    // 44100 Hz a step of 0.001 s is 44.1 frames: 44 are mixed and about 0.1 stays, so long runs
    // keep pace with the time passed in.
    pendingFrames_ += std::min(seconds, kMaxAdvanceSeconds) * frequency_;
    auto frames = static_cast<long long>(std::floor(pendingFrames_));
    pendingFrames_ -= static_cast<double>(frames);
    while (frames > 0) {
        // 2500 frames are mixed as 1024, 1024 and 452, so a chunk fits the mix buffer.
        const int chunk = static_cast<int>(std::min<long long>(frames, kChunkFrames));
        alcRenderSamplesSOFT(Device(device_), mixBuffer_.data(), chunk);
        if (wave_ != nullptr)
            sf_writef_float(static_cast<SNDFILE*>(wave_), mixBuffer_.data(), chunk);
        frames -= chunk;
    }
}

void AudioDevice::Flush() {
    if (wave_ != nullptr) sf_write_sync(static_cast<SNDFILE*>(wave_));
}

unsigned AudioDevice::MakeSource() {
    ALuint source = 0;
    // Clears an error left by an earlier call, so the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        throw EngineException("OpenAL has no source left (" + std::to_string(sources_.size()) +
                              " in use)");
    sources_.insert(source);
    return source;
}

void AudioDevice::DeleteSource(unsigned source) noexcept {
    // The set tells whether the name is still live: a second delete, or one after Close, does
    // nothing.
    if (sources_.erase(source) == 0) return;
    alDeleteSources(1, &source);
}

unsigned AudioDevice::MakeBuffer() {
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) throw EngineException("OpenAL refused a new sound buffer");
    buffers_.insert(buffer);
    return buffer;
}

void AudioDevice::DeleteBuffer(unsigned buffer) noexcept {
    if (buffers_.erase(buffer) == 0) return;
    alDeleteBuffers(1, &buffer);
}

void AudioDevice::Close() noexcept {
    // Sources go first, because OpenAL refuses to delete a buffer that is still attached to a
    // source.
    for (ALuint source : sources_)
        alDeleteSources(1, &source);
    sources_.clear();
    for (ALuint buffer : buffers_)
        alDeleteBuffers(1, &buffer);
    buffers_.clear();
    if (wave_ != nullptr) sf_close(static_cast<SNDFILE*>(wave_));
    wave_ = nullptr;
    if (context_ != nullptr) {
        // The context is released from use before it is destroyed, and destroyed before its device
        // is closed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    context_ = nullptr;
    // Closing frees the buffers and sources made on the device.
    if (device_ != nullptr) alcCloseDevice(Device(device_));
    // With the handles null and the sets empty, a second Close does nothing.
    device_ = nullptr;
}

}  // namespace engine
