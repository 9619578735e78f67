#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioDevice;
class Runtime;

// Connects the audio layer to a runtime's frames: opens the output, and after each frame's
// LateUpdate brings every enabled AudioSource up to date with the mix and the listener, then
// mixes the frame's span of real time (on the null and wave-file outputs). Also makes clips and
// mixers loadable through Resources.
class AudioDriver {
  public:
    explicit AudioDriver(Runtime& runtime, AudioOutput output = AudioOutput::System());
    ~AudioDriver();
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

    // Return the open output.
    AudioDevice& device() noexcept { return *device_; }
    // Bring the wave file up to date, so it can be read while the driver lives.
    void FlushOutput();

  private:
    void Frame();

    Runtime& runtime_;
    std::unique_ptr<AudioDevice> device_;
    double lastRealtime_ = 0.0;
    int hook_ = 0;
};

}  // namespace engine
