#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

// The open OpenAL device and its context; at most one at a time. The null and wave-file outputs
// use OpenAL Soft's loopback device: nothing mixes until Advance asks for the sound of a span of
// time, so what plays follows the runtime's clock exactly, also under a manual clock.
class AudioDevice {
  public:
    // Open the output. A system device that cannot be opened is logged and replaced by the null
    // output (and when OpenAL cannot even mix for that, by silence: nothing is current); a wave
    // file that cannot be written raises IOException.
    explicit AudioDevice(const AudioOutput& output);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Return the open device, or null.
    static AudioDevice* Current() noexcept;
    // Return the id of the current device, unique for the run; 0 when none is open. OpenAL
    // names made on one device mean nothing on the next.
    static std::uint64_t CurrentId() noexcept;

    // Mix the sound of the next span of real time (loopback outputs; the system device mixes on
    // its own thread).
    void Advance(double seconds);
    // Bring the wave file's header up to date, so it can be read while the device stays open.
    void Flush();

    // Make and free OpenAL sources and buffers on this device. What is left at close is freed
    // then, before the device goes, so nothing leaks into OpenAL's shutdown.
    unsigned MakeSource();
    void DeleteSource(unsigned source) noexcept;
    unsigned MakeBuffer();
    void DeleteBuffer(unsigned buffer) noexcept;

    // Return the output in use (Null after a fallback).
    AudioOutput::Kind kind() const noexcept { return kind_; }
    // Return the mixing rate in Hz.
    int frequency() const noexcept { return frequency_; }
    std::uint64_t id() const noexcept { return id_; }

  private:
    bool OpenSystem(const AudioOutput& output);
    void OpenLoopback(const AudioOutput& output);
    void Close() noexcept;

    AudioOutput::Kind kind_;
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    void* wave_ = nullptr;     // SNDFILE
    int frequency_ = 44100;
    double pendingFrames_ = 0.0;
    std::vector<float> mixBuffer_;
    std::unordered_set<unsigned> sources_;
    std::unordered_set<unsigned> buffers_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
