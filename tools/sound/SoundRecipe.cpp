/*
 * Parses a line-based sound recipe into a SoundRecipe and bounds its size. The first statement
 * chooses between an effect, made of layers, and music, made of instruments with one track each;
 * Parse then hands each line to ReadLayer, ReadInstrument or ReadTrack. They share a Reader, which
 * checks words and numbers and knows the current line for its errors. CheckCost runs once the
 * whole recipe is known. Every refusal is a std::invalid_argument that begins with the recipe's
 * name.
 */
#include "tools/sound/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tools {
namespace {

constexpr double kMaxSeconds = SoundRecipe::kMaxSeconds;
constexpr std::size_t kMaxEntries = 4096;

std::string Seconds(std::size_t samples, int rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(samples) / rate);
    return text;
}

// Refuse a recipe whose mix or voices exceed the bounds, before anything is rendered.
void CheckCost(const SoundRecipe& recipe, const std::string& name) {
    // Music starts from the loop length, because rests count towards it and may follow the last
    // sounding note.
    std::size_t mix = recipe.music ? recipe.LoopSamples() : 0;
    std::size_t voices = 0;
    recipe.ForEachVoice([&](const Layer& voice) {
        const std::size_t count = recipe.SampleCount(voice);
        mix = std::max(mix, recipe.FirstSample(voice) + count);
        voices += count;
    });
    const std::string at = " at " + std::to_string(recipe.rate) + " Hz";
    if (mix > SoundRecipe::kMaxSamples) {
        throw std::invalid_argument(name + ": the sound is " + std::to_string(mix) +
                                    " samples long (" + Seconds(mix, recipe.rate) + at +
                                    "); at most " + std::to_string(SoundRecipe::kMaxSamples));
    }
    if (voices > SoundRecipe::kMaxVoiceSamples) {
        throw std::invalid_argument(name + ": its voices render " + std::to_string(voices) +
                                    " samples (" + Seconds(voices, recipe.rate) + at +
                                    "); at most " + std::to_string(SoundRecipe::kMaxVoiceSamples) +
                                    " in all");
    }
}

// Holds the name by reference, so it must not outlive the string given to Parse. Parse advances
// line; the helpers get the Reader as const and only report it.
struct Reader {
    const std::string& name;
    int line = 0;

    [[noreturn]] void Fail(const std::string& reason) const {
        throw std::invalid_argument(name + ":" + std::to_string(line) + ": " + reason);
    }

    double Number(std::string_view word, double min, double max) const {
        // strtod needs a terminating NUL, which a view into the recipe lacks, hence the copy.
        const std::string text(word);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // The whole word must be used, so "3x" fails, and the isfinite test refuses "inf", "nan"
        // and overflows such as "1e999". Both limits of the range are themselves allowed.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
            Fail("'" + text + "' is not a number");
        if (value < min || value > max)
            Fail("'" + text + "' is outside " + std::to_string(min) + " to " + std::to_string(max));
        return value;
    }

    Wave ParseWave(std::string_view word) const {
        if (word == "sine") return Wave::Sine;
        if (word == "square") return Wave::Square;
        if (word == "triangle") return Wave::Triangle;
        if (word == "saw") return Wave::Saw;
        if (word == "noise") return Wave::Noise;
        Fail("unknown wave '" + std::string(word) + "'");
    }

    // Apply one envelope key; false when the key is not an envelope's.
    bool EnvelopeKey(std::string_view key, std::string_view value, Envelope& envelope) const {
        if (key == "attack") {
            envelope.attack = Number(value, 0.0, 10.0);
        } else if (key == "decay") {
            envelope.decay = Number(value, 0.0, 10.0);
        } else if (key == "sustain") {
            envelope.sustain = Number(value, 0.0, 1.0);
        } else if (key == "release") {
            envelope.release = Number(value, 0.0, 10.0);
        } else {
            return false;
        }
        return true;
    }

    // Return the key's MIDI number and length in beats ("C#4/8", "A3/4.", "r/2": -1).
    Note ParseNote(std::string_view word) const {
        const std::size_t slash = word.find('/');
        if (slash == std::string_view::npos || slash == 0)
            Fail("note '" + std::string(word) + "' needs a /length");
        std::string_view length = word.substr(slash + 1);
        const bool dotted = !length.empty() && length.back() == '.';
        if (dotted) length.remove_suffix(1);
        const double division = Number(length, 1.0, 64.0);
        Note note;
        // A beat is a quarter note: "/4" gives 4 / 4 = 1 beat, "/8" gives 0.5 and "/4." gives 1 *
        // 1.5 = 1.5. The division need not be a power of two; "/3" gives 4 / 3 beats.
        note.beats = 4.0 / division * (dotted ? 1.5 : 1.0);
        const std::string_view pitch = word.substr(0, slash);
        // A rest keeps the default key and still carries its beats, so it moves the track on.
        if (pitch == "r") return note;
        // Semitones above C, indexed from A. Octave numbers change at C, so A and B are the
        // highest steps, 9 and 11.
        static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        const char letter = pitch[0];
        if (letter < 'A' || letter > 'G') Fail("note '" + std::string(word) + "' is not A to G");
        int key = kSteps[letter - 'A'];
        std::size_t at = 1;
        if (at < pitch.size() && (pitch[at] == '#' || pitch[at] == 'b')) {
            key += pitch[at] == '#' ? 1 : -1;
            ++at;
        }
        const double octave = Number(pitch.substr(at), 0.0, 8.0);
        // Number accepts fractions, so "A3.5" has to be refused here, before the cast would cut it
        // to 3.
        if (octave != std::floor(octave))
            Fail("octave of '" + std::string(word) + "' is not whole");
        // The + 1 follows MIDI numbering, where C4 is 60: 0 + 12 * 5. A3 gives 9 + 12 * 4 = 57 and
        // Bb3 gives 11 - 1 + 48 = 58. The lowest pitch, Cb0, is 11, so no pitch can be mistaken
        // for a rest's -1.
        note.key = key + 12 * (static_cast<int>(octave) + 1);
        return note;
    }
};

// The words are views into the line and stay valid only while the recipe text does. Counting '\r'
// as a separator lets files with CRLF line ends parse alike.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Splits at the first '='. The value may be empty here; it is the caller's check of the value that
// refuses it.
std::pair<std::string_view, std::string_view> KeyValue(const Reader& reader,
                                                       std::string_view word) {
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos || equals == 0)
        reader.Fail("expected key=value, not '" + std::string(word) + "'");
    return {word.substr(0, equals), word.substr(equals + 1)};
}

// Options may come in any order, and a repeated key overwrites the earlier value. The layer is
// added only after every check has passed.
void ReadLayer(const Reader& reader, const std::vector<std::string_view>& words,
               SoundRecipe& recipe) {
    if (words.size() < 2) reader.Fail("a layer needs a wave");
    Layer layer;
    layer.wave = reader.ParseWave(words[1]);
    for (std::size_t i = 2; i < words.size(); ++i) {
        const auto [key, value] = KeyValue(reader, words[i]);
        if (reader.EnvelopeKey(key, value, layer.envelope)) continue;
        if (key == "start") {
            layer.start = reader.Number(value, 0.0, kMaxSeconds);
        } else if (key == "length") {
            layer.length = reader.Number(value, 0.001, kMaxSeconds);
        } else if (key == "freq") {
            layer.frequency = reader.Number(value, 1.0, 20000.0);
        } else if (key == "to") {
            layer.to = reader.Number(value, 1.0, 20000.0);
        } else if (key == "sweep") {
            if (value != "linear" && value != "exp") reader.Fail("sweep is linear or exp");
            layer.linearSweep = value == "linear";
        } else if (key == "duty") {
            layer.duty = reader.Number(value, 0.01, 0.99);
        } else if (key == "lowpass") {
            layer.lowpass = reader.Number(value, 10.0, 20000.0);
        } else if (key == "gain") {
            layer.gain = reader.Number(value, 0.0, 10.0);
        } else if (key == "seed") {
            // A double holds every 32-bit integer exactly, so a whole seed is not rounded, and the
            // limits keep the cast in range.
            layer.seed = static_cast<std::uint32_t>(reader.Number(value, 1.0, 4294967295.0));
        } else {
            reader.Fail("unknown layer key '" + std::string(key) + "'");
        }
    }
    // Each value alone may be within the limit while the sum is not: start=500 with length=200
    // would end at 700 s.
    if (layer.start + layer.length > kMaxSeconds) reader.Fail("the layer ends after 600 s");
    recipe.layers.push_back(layer);
}

void ReadInstrument(const Reader& reader, const std::vector<std::string_view>& words,
                    SoundRecipe& recipe) {
    if (words.size() < 3) reader.Fail("an instrument needs a name and a wave");
    Instrument instrument;
    instrument.name = std::string(words[1]);
    for (const Instrument& other : recipe.instruments) {
        // ReadTrack finds instruments by name, so a second one of the same name would make the
        // lookup ambiguous.
        if (other.name == instrument.name) reader.Fail("instrument '" + other.name + "' again");
    }
    instrument.wave = reader.ParseWave(words[2]);
    for (std::size_t i = 3; i < words.size(); ++i) {
        const auto [key, value] = KeyValue(reader, words[i]);
        if (reader.EnvelopeKey(key, value, instrument.envelope)) continue;
        if (key == "duty") {
            instrument.duty = reader.Number(value, 0.01, 0.99);
        } else if (key == "gain") {
            instrument.gain = reader.Number(value, 0.0, 10.0);
        } else {
            reader.Fail("unknown instrument key '" + std::string(key) + "'");
        }
    }
    recipe.instruments.push_back(instrument);
    // Adds an empty track with each instrument, so tracks[i] always belongs to instruments[i].
    // ReadTrack relies on the two lists growing together.
    recipe.tracks.push_back(Track{static_cast<int>(recipe.instruments.size()) - 1, {}, 0.0});
}

// Appends notes to the instrument's one track, so several track lines for the same instrument play
// one after another. The pointer into tracks stays valid because nothing is added to that list
// here.
void ReadTrack(const Reader& reader, const std::vector<std::string_view>& words,
               SoundRecipe& recipe) {
    if (words.size() < 2) reader.Fail("a track names its instrument");
    Track* track = nullptr;
    for (std::size_t i = 0; i < recipe.instruments.size(); ++i) {
        if (recipe.instruments[i].name == words[1]) track = &recipe.tracks[i];
    }
    if (track == nullptr) reader.Fail("no instrument '" + std::string(words[1]) + "'");
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (track->notes.size() == kMaxEntries) reader.Fail("more than 4096 notes in a track");
        Note note = reader.ParseNote(words[i]);
        // Each note starts where the track ends so far: "A3/4 r/4 C4/2" puts them at beats 0, 1
        // and 2 and leaves the track 4 beats long.
        note.beat = track->beats;
        track->beats += note.beats;
        track->notes.push_back(note);
    }
    // At tempo 120 those 4 beats last 4 * 60 / 120 = 2 s.
    if (track->beats * 60.0 / recipe.tempo > kMaxSeconds) reader.Fail("the track is over 600 s");
}

}  // namespace

SoundRecipe SoundRecipe::Parse(std::string_view text, const std::string& name) {
    if (text.size() > 1024 * 1024) throw std::invalid_argument(name + ": larger than 1 MiB");
    SoundRecipe recipe;
    Reader reader{name};
    bool kindSeen = false;
    std::size_t at = 0;
    // The <= lets the last line through when it has no newline. There end is the text's size, at
    // becomes one more, and the loop stops; after a final newline it sees one empty line, which is
    // skipped.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank lines are skipped, so reported numbers match the file, starting at
        // 1.
        ++reader.line;
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        const std::string_view statement = words[0];
        if (!kindSeen) {
            // The kind must stand alone on its line, since it decides which statements are allowed
            // after it.
            if ((statement != "effect" && statement != "music") || words.size() != 1)
                reader.Fail("a recipe begins with 'effect' or 'music'");
            recipe.music = statement == "music";
            kindSeen = true;
        } else if (statement == "rate" && words.size() == 2) {
            recipe.rate = static_cast<int>(reader.Number(words[1], 8000.0, 96000.0));
        } else if (!recipe.music && statement == "layer") {
            if (recipe.layers.size() == kMaxEntries) reader.Fail("too many layers");
            ReadLayer(reader, words, recipe);
        } else if (recipe.music && statement == "tempo" && words.size() == 2) {
            // ReadTrack measures a track's seconds with the current tempo, so a later change would
            // make its limit check wrong. Tracks need an instrument, so refusing the change once
            // one exists is enough.
            if (!recipe.instruments.empty()) reader.Fail("the tempo comes before the instruments");
            recipe.tempo = reader.Number(words[1], 20.0, 400.0);
        } else if (recipe.music && statement == "instrument") {
            if (recipe.instruments.size() == 64) reader.Fail("too many instruments");
            ReadInstrument(reader, words, recipe);
        } else if (recipe.music && statement == "track") {
            ReadTrack(reader, words, recipe);
        } else {
            reader.Fail("unknown or misplaced statement '" + std::string(statement) + "'");
        }
    }
    if (!kindSeen) throw std::invalid_argument(name + ": empty recipe");
    if (!recipe.music && recipe.layers.empty()) throw std::invalid_argument(name + ": no layers");
    if (recipe.music && recipe.tracks.empty()) throw std::invalid_argument(name + ": no tracks");
    // Has to wait for the last line, because a rate statement may follow the layers or tracks and
    // changes every sample count.
    CheckCost(recipe, name);
    return recipe;
}

// The longest track sets the loop: 4 beats at tempo 120 and 44100 Hz give 4 * 60 / 120 * 44100 =
// 88200 samples. Rounding to the nearest keeps a tiny floating-point error from costing a sample.
// Without tracks the result is 0.
std::size_t SoundRecipe::LoopSamples() const {
    double beats = 0.0;
    for (const Track& track : tracks)
        beats = std::max(beats, track.beats);
    return static_cast<std::size_t>(std::llround(beats * 60.0 / tempo * rate));
}

}  // namespace tools
