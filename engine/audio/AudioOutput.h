#pragma once

#include <string>

namespace engine {

// Where the audio layer sends its sound.
struct AudioOutput {
    enum class Kind {
        System,    // the system's sound device; none at all falls back to Null
        Null,      // mixed in step with the runtime's real clock and discarded (headless runs)
        WaveFile,  // mixed like Null and written to a 32-bit float stereo WAV file (tests)
    };

    Kind kind = Kind::System;
    // System: the device to open; empty opens the default one.
    std::string deviceName;
    // WaveFile: the file written.
    std::string filePath;
    // Null and WaveFile: the mixing rate in Hz.
    int frequency = 44100;

    static AudioOutput System(std::string deviceName = {}) {
        AudioOutput output;
        output.deviceName = std::move(deviceName);
        return output;
    }
    static AudioOutput Null() {
        AudioOutput output;
        output.kind = Kind::Null;
        return output;
    }
    static AudioOutput WaveFile(std::string filePath) {
        AudioOutput output;
        output.kind = Kind::WaveFile;
        output.filePath = std::move(filePath);
        return output;
    }
};

}  // namespace engine
