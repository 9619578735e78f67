#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// How a sound's level rises and falls: up over attack, down to the sustain level over decay,
// held, and down to silence over the last `release` seconds of the sound.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;
};

// One synthesized voice of an effect: a wave whose frequency sweeps from `frequency` to `to`.
struct Layer {
    Wave wave = Wave::Sine;
    double start = 0.0;
    double length = 0.1;
    double frequency = 440.0;
    double to = 0.0;  // 0: no sweep
    bool linearSweep = false;
    double duty = 0.5;     // square waves: the share of the period spent high
    double lowpass = 0.0;  // Hz; 0: no filter
    double gain = 1.0;
    std::uint32_t seed = 1;  // noise
    Envelope envelope;
};

// An instrument of a piece of music: a wave with an envelope per note.
struct Instrument {
    std::string name;
    Wave wave = Wave::Square;
    double duty = 0.5;
    double gain = 1.0;
    Envelope envelope;
};

// A note of a track: its start and length in beats; a MIDI key, or -1 for a rest.
struct Note {
    double beat = 0.0;
    double beats = 1.0;
    int key = -1;
};

struct Track {
    int instrument = 0;
    std::vector<Note> notes;
    double beats = 0.0;
};

// A sound to render: an effect (layers) or music (instruments and tracks at a tempo). Text
// form, one statement a line, '#' starts a comment:
//   effect | music                       the kind, first
//   rate 44100                           sample rate
//   layer WAVE key=value...              effects: start length freq to sweep duty lowpass
//                                        gain seed attack decay sustain release
//   tempo 120                            music: quarter notes a minute
//   instrument NAME WAVE key=value...    music: duty gain attack decay sustain release
//   track NAME NOTE...                   music: notes like C#4/8, A3/4. (dotted), r/2 (rest)
struct SoundRecipe {
    // Bounds on one recipe, so a typo cannot ask for hours of rendering or gigabytes of
    // samples: no layer or track past kMaxSeconds, a mix of at most kMaxSamples (doubles while
    // rendering, floats after), and at most kMaxVoiceSamples rendered by all voices together.
    static constexpr double kMaxSeconds = 600.0;
    static constexpr std::size_t kMaxSamples = std::size_t{1} << 24;
    static constexpr std::size_t kMaxVoiceSamples = std::size_t{1} << 27;

    bool music = false;
    int rate = 44100;
    std::vector<Layer> layers;
    double tempo = 120.0;
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;

    // Read a recipe; malformed text raises std::invalid_argument naming the file and line, and
    // a recipe past the bounds raises it naming the file.
    static SoundRecipe Parse(std::string_view text, const std::string& name);

    // Call visit with each voice to render, as a layer: the layers of an effect, the sounding
    // notes of music.
    template <class Visit>
    void ForEachVoice(Visit visit) const;
    // Return the first sample and the sample count of a voice at the recipe's rate.
    std::size_t FirstSample(const Layer& voice) const {
        return static_cast<std::size_t>(std::llround(voice.start * rate));
    }
    std::size_t SampleCount(const Layer& voice) const {
        return static_cast<std::size_t>(std::llround(voice.length * rate));
    }
    // Return the length of music in samples: its longest track.
    std::size_t LoopSamples() const;
};

template <class Visit>
void SoundRecipe::ForEachVoice(Visit visit) const {
    if (!music) {
        for (const Layer& layer : layers)
            visit(layer);
        return;
    }
    const double secondsPerBeat = 60.0 / tempo;
    for (const Track& track : tracks) {
        const Instrument& instrument = instruments[static_cast<std::size_t>(track.instrument)];
        for (const Note& note : track.notes) {
            if (note.key < 0) continue;
            Layer voice;
            voice.wave = instrument.wave;
            voice.duty = instrument.duty;
            voice.gain = instrument.gain;
            voice.envelope = instrument.envelope;
            voice.start = note.beat * secondsPerBeat;
            voice.length = note.beats * secondsPerBeat;
            voice.frequency = 440.0 * std::pow(2.0, (note.key - 69) / 12.0);
            visit(voice);
        }
    }
}

}  // namespace tools
