/*
 * Command-line front end that parses, renders and writes in one pass, exiting with 2 for wrong
 * usage and 1 for any standard exception, whose message goes to stderr.
 */
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>

#include "tools/sound/SoundRecipe.h"
#include "tools/sound/Synthesizer.h"

// Renders one sound recipe (assets/sounds/*.sfx or *.music) to a WAV file.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: blocktime-sound RECIPE OUTPUT.wav\n", stderr);
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read '") + argv[1] + "'");
        std::ostringstream text;
        text << in.rdbuf();
        const tools::SoundRecipe recipe = tools::SoundRecipe::Parse(text.str(), argv[1]);
        // Rendering finishes before WriteWav opens the output, so a recipe that fails leaves an
        // existing file untouched.
        tools::Synthesizer::WriteWav(argv[2], tools::Synthesizer::Render(recipe), recipe.rate);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "blocktime-sound: %s\n", error.what());
        return 1;
    }
    return 0;
}
