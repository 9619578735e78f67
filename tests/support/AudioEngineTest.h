#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDriver.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/WaveMeasure.h"

namespace engine {

// Return a mono clip of a sine of `hertz` at `amplitude`, one second long unless given.
inline std::shared_ptr<AudioClip> SineClip(double hertz, float amplitude = 0.5f,
                                           double seconds = 1.0, int rate = 44100) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz *
                                                             static_cast<double>(i) / rate));
    return AudioClip::Create("sine", 1, rate, samples);
}

// A headless engine whose audio is written to a wave file.
// The wave file's sample at time t is what played t seconds of real time after the start.
class AudioEngineTest : public EngineTest {
  protected:
    AudioEngineTest() : wavePath_((folder_.path() / "out.wav").string()) {
        engine_.SetAudioOutput(AudioOutput::WaveFile(wavePath_));
    }

    // Return what the output played so far.
    WaveSamples Played() {
        engine_.audio().FlushOutput();
        return ReadWave(wavePath_);
    }

    TempDirectory folder_{"blocktime-audio"};
    std::string wavePath_;
};

}  // namespace engine
