/*
 * Renders short text recipes and measures the samples, so that each check rests on the sound
 * itself: pitch and RMS over a time span, peak, and sample count. A recipe goes through
 * SoundRecipe::Parse and Synthesizer::Render, and one test carries on to WriteWav to compare file
 * bytes. The tests of faulty and oversized recipes stop at Parse, which has to throw
 * std::invalid_argument with a telling message. The last test needs the engine fixture, because it
 * loads the starter clips through Resources.
 */
#include "tools/sound/Synthesizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/resource/Resources.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/WaveMeasure.h"

namespace tools {
namespace {

using engine::WaveSpan;

// A rate of 1 makes one second equal one sample, so the span from 0 to size() covers the whole
// buffer whatever its real rate is.
double Rms(const std::vector<float>& samples) {
    return WaveSpan{samples, 1, 0.0, static_cast<double>(samples.size())}.Rms();
}

// Takes magnitudes, so a negative trough counts like a crest; an empty buffer gives 0.
double Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

// The name "test" stands in for a file name and comes back as the prefix of parse errors.
std::vector<float> Render(const char* text) {
    return Synthesizer::Render(SoundRecipe::Parse(text, "test"));
}

TEST(SynthesizerTest, AnEffectLayerHasItsPitchLengthAndTheEffectLoudness) {
    const auto samples = Render("effect\nlayer sine freq=440 length=0.5 attack=0 release=0\n");
    // 0.5 s at 44100 Hz, the rate used when the recipe names none, is 22050 samples.
    ASSERT_EQ(samples.size(), 22050u);
    EXPECT_NEAR(WaveSpan(samples, 44100, 0.0, 0.5).Frequency(), 440.0, 4.0);
    // A sine's peak is its RMS times the square root of 2, under the cap: the RMS target holds.
    EXPECT_NEAR(Rms(samples), Synthesizer::kEffectRms, 1e-3);
    const auto loud = Render("effect\nlayer square freq=100 length=0.2 attack=0 release=0\n");
    EXPECT_NEAR(Peak(loud), Synthesizer::kEffectRms, 1e-3);  // a square's peak is its RMS
    // Two 10 ms bursts a second apart leave the mix almost all silence. The first burst's peak is
    // about 14 times the RMS over the whole 1.01 s (the square root of 2 * 101), so scaling to the
    // RMS target alone would push the peak far up.
    const auto spiky = Render(
        "effect\nlayer sine freq=100 length=0.01 attack=0 release=0\n"
        "layer sine start=1 freq=100 length=0.01 attack=0 release=0 gain=0.01\n");
    EXPECT_NEAR(Peak(spiky), Synthesizer::kEffectPeak, 1e-3);  // the peak cap wins
}

TEST(SynthesizerTest, SweepsMoveThePitchAndStartsPlaceLayers) {
    const auto samples = Render(
        "effect\nlayer sine freq=200 to=800 sweep=linear length=1 attack=0 release=0\n"
        "layer sine start=1.5 freq=300 length=0.5 attack=0 release=0\n");
    // The second layer ends last, at 1.5 + 0.5 = 2 s, which makes 88200 samples.
    ASSERT_EQ(samples.size(), 88200u);
    // The sweep climbs 600 Hz in its one second, so a span's mean pitch is the pitch at its
    // middle: 200 + 600 * 0.05 = 230 here, and 200 + 600 * 0.95 = 770 for the next span.
    EXPECT_NEAR(WaveSpan(samples, 44100, 0.0, 0.1).Frequency(), 230.0, 10.0);
    EXPECT_NEAR(WaveSpan(samples, 44100, 0.9, 1.0).Frequency(), 770.0, 15.0);
    // Between the layers, from 1.0 to 1.5 s, the mix must be exactly zero; the span keeps 0.05 s
    // clear of both ends.
    EXPECT_EQ(WaveSpan(samples, 44100, 1.05, 1.45).Rms(), 0.0);
    EXPECT_NEAR(WaveSpan(samples, 44100, 1.5, 2.0).Frequency(), 300.0, 4.0);
}

TEST(SynthesizerTest, MusicPlaysItsNotesInTimeAndLastsItsLongestTrack) {
    // At tempo 120 a quarter note lasts 0.5 s. Track a plays A4 to 0.5 s, rests to 1.0 s and plays
    // A5 to 2.0 s; track b holds only rests, 2.0 + 0.5 s, and so sets the total length.
    const auto samples = Render(
        "music\ntempo 120\ninstrument a sine attack=0 release=0\n"
        "instrument b sine attack=0 release=0\n"
        "track a A4/4 r/4 A5/2\ntrack b r/1 r/4\n");
    // Five quarter notes at two a second.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(2.5 * 44100));
    EXPECT_NEAR(WaveSpan(samples, 44100, 0.0, 0.5).Frequency(), 440.0, 4.0);
    EXPECT_EQ(WaveSpan(samples, 44100, 0.5, 1.0).Rms(), 0.0);
    EXPECT_NEAR(WaveSpan(samples, 44100, 1.0, 2.0).Frequency(), 880.0, 4.0);
    // Track a is over by now, so this stretch exists only because the closing rest of track b
    // counts towards the length.
    EXPECT_EQ(WaveSpan(samples, 44100, 2.0, 2.5).Rms(), 0.0);
    EXPECT_LE(Peak(samples), Synthesizer::kMusicPeak + 1e-6);
}

// Each pass parses and renders anew, so state carried from one render to the next, such as a noise
// generator that is not reseeded, would show up as differing bytes.
TEST(SynthesizerTest, TheSameRecipeGivesTheSameBytes) {
    const char* recipe = "effect\nlayer noise freq=5000 length=0.2 seed=9\nlayer saw freq=90\n";
    engine::TempDirectory folder{"blocktime-synth"};
    std::vector<std::string> bytes;
    for (const char* file : {"a.wav", "b.wav"}) {
        const std::string path = (folder.path() / file).string();
        Synthesizer::WriteWav(path, Render(recipe), 44100);
        std::ifstream in(path, std::ios::binary);
        bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The 0.2 s noise layer alone is 8820 samples, or 17640 bytes at two bytes each. Without this
    // bound, two empty files would pass the comparison below.
    EXPECT_GT(bytes[0].size(), 17000u);
    EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(SynthesizerTest, MalformedRecipesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"", "test: empty recipe"},
             Case{"layer sine\n", "test:1: a recipe begins with 'effect' or 'music'"},
             Case{"effect\nlayer hum\n", "test:2: unknown wave 'hum'"},
             Case{"effect\n\nlayer sine freq=abc\n", "test:3: 'abc' is not a number"},
             Case{"effect\nlayer sine freq=90000\n", "test:2: '90000' is outside"},
             Case{"effect\nlayer sine start=599 length=2\n", "test:2: the layer ends after 600 s"},
             Case{"effect\nlayer sine volume=1\n", "test:2: unknown layer key 'volume'"},
             Case{"music\ntrack lead A4/4\n", "test:2: no instrument 'lead'"},
             Case{"music\ninstrument a sine\ntrack a H4/4\n", "test:3: note 'H4/4' is not A to G"},
             Case{"music\ninstrument a sine\ntrack a A4\n", "test:3: note 'A4' needs a /length"},
             Case{"music\ninstrument a sine\ntempo 90\n", "tempo comes before the instruments"},
         }) {
        SCOPED_TRACE(c.text);
        try {
            SoundRecipe::Parse(c.text, "test");
            // Reached only when Parse accepts the recipe; the failure is recorded and the loop
            // goes on to the next case.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

std::string Repeat(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

TEST(SynthesizerTest, RecipesPastTheLengthOrMemoryBoundsAreRefusedBeforeRendering) {
    struct Case {
        std::string text;
        const char* error;  // null: within the bounds
    };
    // The accepted cases hold the limits from below: 30 noise layers render 30 * 100 * 44100 =
    // 132.3 million samples and pass, while the 144 million of the music case are refused.
    for (const Case& c : {
             // 10 minutes at 96 kHz: 57.6 million samples of mix.
             Case{"effect\nrate 96000\nlayer sine length=600\n",
                  "test: the sound is 57600000 samples long (600.0 s at 96000 Hz); at most"},
             Case{"effect\nrate 8000\nlayer sine length=600\n", nullptr},
             // 200 overlapping layers of 100 s: a short mix, but 882 million samples to render.
             Case{"effect\n" + Repeat("layer noise length=100\n", 200),
                  "test: its voices render 882000000 samples (20000.0 s at 44100 Hz)"},
             Case{"effect\n" + Repeat("layer noise length=100\n", 30), nullptr},
             // Music renders every note: 60 tracks of 300 s each at 8 kHz.
             [] {
                 // At tempo 400 a quarter note lasts 0.15 s and a whole note 0.6 s, so 500 of them
                 // fill 300 s; 60 * 300 * 8000 gives the 144 million samples.
                 std::string text = "music\nrate 8000\ntempo 400\n";
                 for (int i = 0; i < 60; ++i) {
                     text += "instrument i" + std::to_string(i) + " sine\ntrack i" +
                             std::to_string(i) + Repeat(" A4/1", 500) + "\n";
                 }
                 return Case{text, "test: its voices render 144000000 samples"};
             }(),
         }) {
        // The repeated layers and notes run to thousands of characters, so the trace shows just
        // the start.
        SCOPED_TRACE(c.text.substr(0, 80));
        try {
            SoundRecipe::Parse(c.text, "test");
            EXPECT_EQ(c.error, nullptr) << "no error";
        } catch (const std::invalid_argument& error) {
            // Has to be an ASSERT: the search below must not be given a null pointer.
            ASSERT_NE(c.error, nullptr) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

class StarterSoundsTest : public engine::EngineTest {};

TEST_F(StarterSoundsTest, TheStarterSetIsBuiltAndLoadsAsClips) {
    // The clip loaders have to be registered before the first Load of an AudioClip.
    engine::AudioClip::RegisterLoaders();
    struct Case {
        const char* path;
        float minLength;
        float maxLength;
    };
    for (const Case& c :
         {Case{"audio/click", 0.02f, 0.1f}, Case{"audio/jump", 0.1f, 0.3f},
          Case{"audio/coin", 0.3f, 0.5f}, Case{"audio/music-loop", 7.0f, 8.0f},
          Case{"audio/dialog-open", 0.1f, 0.3f}, Case{"audio/dialog-close", 0.1f, 0.3f},
          Case{"audio/music-calm", 9.0f, 11.0f}}) {
        SCOPED_TRACE(c.path);
        const auto clip = engine::Resources::Load<engine::AudioClip>(c.path);
        // A missing clip ends the whole test here, since the checks below dereference it.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_GE(clip->length(), c.minLength);
        EXPECT_LE(clip->length(), c.maxLength);
    }
}

}  // namespace
}  // namespace tools
