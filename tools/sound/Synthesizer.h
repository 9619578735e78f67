#pragma once

#include <string>
#include <vector>

#include "tools/sound/SoundRecipe.h"

namespace tools {

// Renders recipes to mono samples, deterministically: the same recipe gives the same samples.
class Synthesizer {
  public:
    // Loudness targets, so mixer levels mean the same for every clip: effects at -16 dBFS RMS
    // with peaks at most -1 dBFS, music at -20 dBFS RMS with peaks at most -3 dBFS.
    static constexpr double kEffectRms = 0.158489;
    static constexpr double kEffectPeak = 0.891251;
    static constexpr double kMusicRms = 0.1;
    static constexpr double kMusicPeak = 0.707946;

    // Return the recipe's samples in [-1, 1], normalized to its kind's targets.
    static std::vector<float> Render(const SoundRecipe& recipe);
    // Write mono 16-bit PCM WAV; failure raises std::runtime_error naming the file.
    static void WriteWav(const std::string& path, const std::vector<float>& samples, int rate);

  private:
    static void AddVoice(std::vector<double>& mix, const SoundRecipe& recipe, const Layer& layer);
    static void Normalize(std::vector<double>& mix, double rms, double peak);
};

}  // namespace tools
