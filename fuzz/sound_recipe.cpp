// Reads any text as a sound recipe. A malformed or too costly recipe raises invalid_argument and
// nothing else; one that reads stays within the bounds, and small ones render to exactly the
// samples the bounds counted, every one finite and within [-1, 1].
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "fuzz/FuzzTree.h"
#include "tools/sound/SoundRecipe.h"
#include "tools/sound/Synthesizer.h"

using orvo::fuzz::FuzzTree;
using tools::Layer;
using tools::SoundRecipe;

namespace {

// Rendering is the slow part: only recipes this small are rendered, so a run stays fast.
constexpr std::size_t kMaxRenderedSamples = 1u << 15;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SoundRecipe recipe;
    try {
        recipe = SoundRecipe::Parse(text, "fuzz");
    } catch (const std::invalid_argument&) {
        return 0;
    }
    if (recipe.rate < 8000 || recipe.rate > 96000) FuzzTree::Fail("a rate outside 8 to 96 kHz");
    std::size_t mix = recipe.music ? recipe.LoopSamples() : 0;
    std::size_t voices = 0;
    recipe.ForEachVoice([&](const Layer& voice) {
        if (!(voice.start >= 0.0 && voice.length > 0.0 &&
              voice.start + voice.length <= SoundRecipe::kMaxSeconds + 1e-9))
            FuzzTree::Fail("a voice outside the recipe's time");
        mix = std::max(mix, recipe.FirstSample(voice) + recipe.SampleCount(voice));
        voices += recipe.SampleCount(voice);
    });
    if (mix > SoundRecipe::kMaxSamples) FuzzTree::Fail("a mix past the bound was read");
    if (voices > SoundRecipe::kMaxVoiceSamples) FuzzTree::Fail("voices past the bound were read");
    if (voices > kMaxRenderedSamples || mix > kMaxRenderedSamples) return 0;
    const std::vector<float> samples = tools::Synthesizer::Render(recipe);
    const std::size_t expected = recipe.music ? recipe.LoopSamples() : mix;
    if (samples.size() != expected)
        FuzzTree::Fail("rendered " + std::to_string(samples.size()) + " samples, not " +
                       std::to_string(expected));
    for (const float sample : samples) {
        if (!(std::fabs(sample) <= 1.0f)) FuzzTree::Fail("a sample outside [-1, 1]");
    }
    return 0;
}
