/*
 * Turns a recorded wave file back into numbers that tests can compare. ReadWave splits the file
 * into a left and a right channel, and a WaveSpan then measures frequency or level over a stretch
 * of one channel given in seconds.
 */
#include "tests/engine/audio/AudioEngineTest.h"

#include <sndfile.h>

#include <stdexcept>

namespace engine {

WaveSamples ReadWave(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) throw std::runtime_error("cannot read " + path);
    std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    WaveSamples wave;
    wave.rate = info.samplerate;
    for (sf_count_t i = 0; i < info.frames; ++i) {
        wave.left.push_back(frames[static_cast<std::size_t>(i * info.channels)]);
        // In stereo, frame 3 sits at indices 6 and 7. A mono file has no second sample, so its one
        // channel goes to both sides.
        wave.right.push_back(
            frames[static_cast<std::size_t>(i * info.channels + (info.channels > 1 ? 1 : 0))]);
    }
    return wave;
}

namespace {

std::pair<std::size_t, std::size_t> Range(const WaveSpan& span) {
    const auto size = span.samples.size();
    const auto first = std::min(size, static_cast<std::size_t>(span.from * span.rate));
    const auto last = std::min(size, static_cast<std::size_t>(span.to * span.rate));
    // Both ends are capped at the sample count, and last is never below first, so last - first
    // cannot wrap round as an unsigned value.
    return {first, std::max(first, last)};
}

}  // namespace

double WaveSpan::Frequency() const {
    const auto [first, last] = Range(*this);
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        // A sine rises through zero once per cycle: 176 crossings in 0.4 s read as 440 Hz. A cycle
        // cut off at an edge shifts the result by about one crossing, here 2.5 Hz.
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
    }
    return crossings / (static_cast<double>(last - first) / rate);
}

double WaveSpan::Rms() const {
    const auto [first, last] = Range(*this);
    if (last == first) return 0.0;
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(last - first));
}

}  // namespace engine
