/*
 * Turns a recipe into audio by summing its voices into one buffer of doubles, scaling the finished
 * mix once, and narrowing it to floats for a 16-bit file. Render drives this: each voice that
 * ForEachVoice yields goes through AddVoice, which extends the shared mix as needed, so voices may
 * overlap and come in any order. Loudness is set only after the last voice, because it depends on
 * the whole sum. WriteWav is a separate step that takes the finished samples.
 */
#include "tools/sound/Synthesizer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tools {
namespace {

double Level(const Envelope& envelope, double t, double length) {
    double level = envelope.sustain;
    if (t < envelope.attack) {
        level = t / envelope.attack;
    } else if (t < envelope.attack + envelope.decay) {
        level = 1.0 - (1.0 - envelope.sustain) * (t - envelope.attack) / envelope.decay;
    }
    if (envelope.release > 0.0 && t > length - envelope.release)
        level = std::min(level, std::max(0.0, (length - t) / envelope.release));
    return level;
}

// A small linear congruential generator: the same seed gives the same noise everywhere.
struct Noise {
    std::uint32_t state;
    double Next() {
        // Unsigned arithmetic wraps at 32 bits; the top 24 bits then map to [-1, 1).
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

}  // namespace

void Synthesizer::AddVoice(std::vector<double>& mix, const SoundRecipe& recipe,
                           const Layer& layer) {
    const int rate = recipe.rate;
    const std::size_t first = recipe.FirstSample(layer);
    const std::size_t count = recipe.SampleCount(layer);
    if (mix.size() < first + count) mix.resize(first + count, 0.0);
    // Smoothing factor of a one-pole low-pass: 1000 Hz at a rate of 44100 gives about 0.133.
    // Without a filter it is 1, which passes each value through unchanged.
    const double alpha =
        layer.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * layer.lowpass / rate) : 1.0;
    const double to = layer.to > 0.0 ? layer.to : layer.frequency;
    Noise noise{layer.seed};
    double held = noise.Next();
    double phase = 0.0;
    double filtered = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double progress = t / layer.length;
        // Halfway from 400 to 100 Hz, the linear sweep is at 250 and the exponential one at 200,
        // an equal ratio per unit of time.
        const double frequency = layer.linearSweep
                                     ? layer.frequency + (to - layer.frequency) * progress
                                     : layer.frequency * std::pow(to / layer.frequency, progress);
        double value = 0.0;
        switch (layer.wave) {
            case Wave::Sine:
                value = std::sin(2.0 * std::numbers::pi * phase);
                break;
            case Wave::Square:
                value = phase < layer.duty ? 1.0 : -1.0;
                break;
            case Wave::Triangle:
                value = 4.0 * std::fabs(phase - 0.5) - 1.0;
                break;
            case Wave::Saw:
                value = 2.0 * phase - 1.0;
                break;
            case Wave::Noise:
                value = held;
                break;
        }
        // Phase counts periods and is accumulated, so the wave stays continuous while the
        // frequency sweeps.
        phase += frequency / rate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // Noise holds each random value for one period: its pitch follows the frequency.
            held = noise.Next();
        }
        filtered += alpha * (value - filtered);
        mix[first + i] += filtered * layer.gain * Level(layer.envelope, t, layer.length);
    }
}

void Synthesizer::Normalize(std::vector<double>& mix, double rms, double peak) {
    double sum = 0.0;
    double highest = 0.0;
    for (const double sample : mix) {
        sum += sample * sample;
        highest = std::max(highest, std::fabs(sample));
    }
    // Silence has no level to scale from, and would divide by zero below.
    if (mix.empty() || highest == 0.0) return;
    // The peak limit overrides the RMS target: for an effect with RMS 0.1 and peak 0.9, the target
    // asks for 1.585 but the limit allows 0.990, so it ends up quieter than the target.
    double scale = rms / std::sqrt(sum / static_cast<double>(mix.size()));
    scale = std::min(scale, peak / highest);
    for (double& sample : mix)
        sample *= scale;
}

std::vector<float> Synthesizer::Render(const SoundRecipe& recipe) {
    std::vector<double> mix;
    recipe.ForEachVoice([&](const Layer& voice) { AddVoice(mix, recipe, voice); });
    if (!recipe.music) {
        Normalize(mix, kEffectRms, kEffectPeak);
    } else {
        // A loop lasts exactly its longest track, so it repeats in time.
        mix.resize(recipe.LoopSamples(), 0.0);
        // Runs after the resize, so that silence padded onto the end counts towards the RMS.
        Normalize(mix, kMusicRms, kMusicPeak);
    }
    std::vector<float> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(),
                   [](double sample) { return static_cast<float>(std::clamp(sample, -1.0, 1.0)); });
    return samples;
}

void Synthesizer::WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error("cannot write '" + path + "': " + sf_strerror(nullptr));
    const sf_count_t written =
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closed before the count is checked, so the throw below cannot leak the handle.
    sf_close(file);
    if (written != static_cast<sf_count_t>(samples.size()))
        throw std::runtime_error("cannot write all of '" + path + "'");
}

}  // namespace tools
