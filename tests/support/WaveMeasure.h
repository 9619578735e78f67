#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Both channels of a wave file, as floats.
struct WaveSamples {
    int rate = 0;
    std::vector<float> left;
    std::vector<float> right;
};

// Measurements over the seconds [from, to) of one channel.
struct WaveSpan {
    const std::vector<float>& samples;
    int rate;
    double from;
    double to;

    // Return the frequency counted from upward zero crossings.
    double Frequency() const;
    // Return the root mean square level.
    double Rms() const;
    // Return the largest change between neighbouring samples: a click is a step far larger than
    // the sound's own.
    double MaxStep() const;
};

// Read a WAV or OGG file (a mono file reads into both channels); throws when it cannot.
inline WaveSamples ReadWave(const std::string& path) {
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
        wave.right.push_back(
            frames[static_cast<std::size_t>(i * info.channels + (info.channels > 1 ? 1 : 0))]);
    }
    return wave;
}

namespace detail {

inline std::pair<std::size_t, std::size_t> Range(const WaveSpan& span) {
    const auto size = span.samples.size();
    const auto first = std::min(size, static_cast<std::size_t>(span.from * span.rate));
    const auto last = std::min(size, static_cast<std::size_t>(span.to * span.rate));
    return {first, std::max(first, last)};
}

}  // namespace detail

inline double WaveSpan::Frequency() const {
    const auto [first, last] = detail::Range(*this);
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
    }
    return crossings / (static_cast<double>(last - first) / rate);
}

inline double WaveSpan::Rms() const {
    const auto [first, last] = detail::Range(*this);
    if (last == first) return 0.0;
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(last - first));
}

inline double WaveSpan::MaxStep() const {
    const auto [first, last] = detail::Range(*this);
    double step = 0.0;
    for (std::size_t i = first + 1; i < last; ++i)
        step = std::max(step, static_cast<double>(std::fabs(samples[i] - samples[i - 1])));
    return step;
}

}  // namespace engine
