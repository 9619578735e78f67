#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct LaunchParseResult;

// What the command line asks of a run.
struct LaunchOptions {
    // Run without a window, renderer or sound.
    bool headless = false;
    // Stop after this many frames (unbounded when absent).
    std::optional<std::int64_t> frames;
    // Where saves live instead of the default persistent data path.
    std::optional<std::string> dataDir;
    // Seed of the shared random generator.
    std::optional<std::int32_t> seed;
    // The scene to start in.
    std::optional<std::string> scene;
    // Let the left mouse button act as touch 0, for trying touch controls without a touch
    // screen (Input::SetMouseAsTouch).
    bool mouseAsTouch = false;
    // Write a PNG of the last frame here.
    std::optional<std::string> screenshot;
    // Print the usage and exit.
    bool help = false;

    // Largest accepted frame count; a bound so a typo cannot mean "run for years".
    static constexpr std::int64_t kMaxFrames = 1'000'000'000;

    // Parse the arguments after the program name. Both "--frames 3" and "--frames=3" work; a
    // later occurrence of an option replaces an earlier one.
    static LaunchParseResult Parse(std::span<const std::string_view> args);
    // Parse main's arguments (argv[0] is skipped).
    static LaunchParseResult Parse(int argc, const char* const* argv);
    // Return the usage text, ending with a newline.
    static std::string Usage();
};

// The outcome of parsing: the options, or the reason they were refused.
struct LaunchParseResult {
    bool ok = false;
    LaunchOptions options;
    std::string error;
};

}  // namespace engine
