/*
 * Turns the command line into a filled options struct or a reason for refusing it. The argc/argv
 * form wraps the strings in views and hands them to the span form, which walks them left to right,
 * splits off an inline value and stores into a result that is marked ok after the loop has ended.
 * The first bad argument stops the walk. Nothing here acts on the options, so the caller has to
 * look at the ok flag before using them.
 */
#include "engine/app/LaunchOptions.h"

#include <charconv>
#include <limits>
#include <vector>

#include "engine/util/TerminalText.h"

namespace engine {
namespace {

// Reads the text as a 64-bit number and compares it with the limits before narrowing, so
// 3000000000 is refused for a 32-bit type instead of wrapping. On failure `out` keeps its old
// value.
template <typename Int>
bool ParseInteger(std::string_view text, Int min, Int max, Int& out) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Stopping short of the end means trailing characters, as in "12x". from_chars takes a leading
    // minus but no plus sign or space, so "+5" is refused.
    if (error != std::errc{} || ptr != end || text.empty()) return false;
    if (value < static_cast<std::int64_t>(min) || value > static_cast<std::int64_t>(max)) {
        return false;
    }
    out = static_cast<Int>(value);
    return true;
}

// Starts from a fresh result, so options parsed before the error do not reach the caller and ok
// stays false.
LaunchParseResult Fail(std::string error) {
    LaunchParseResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

LaunchParseResult LaunchOptions::Parse(std::span<const std::string_view> args) {
    LaunchParseResult result;
    LaunchOptions& options = result.options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // "--" ends the options; the game takes no other arguments, so anything after it is
        // refused like a stray word before it.
        if (optionsEnded) return Fail("unexpected argument " + TerminalText::Quoted(arg));
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            // Splitting at the first '=' keeps later ones in the value: "--data-dir=a=b" gives the
            // name "--data-dir" and the value "a=b".
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        const bool takesValue = name == "--frames" || name == "--data-dir" || name == "--seed" ||
                                name == "--scene" || name == "--screenshot";
        if (!takesValue) {
            if (inlineValue)
                return Fail("option " + TerminalText::Quoted(name) + " takes no value");
            if (name == "--headless") {
                options.headless = true;
            } else if (name == "--mouse-touch") {
                options.mouseAsTouch = true;
            } else if (name == "--help" || name == "-h") {
                options.help = true;
            } else {
                return Fail("unknown option " + TerminalText::Quoted(arg));
            }
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it starts with, so "--seed -5" reads -5. The
            // increment keeps the loop from treating it as an option.
            value = args[++i];
        } else {
            return Fail("option " + std::string(name) + " needs a value");
        }
        if (value.empty()) return Fail("option " + std::string(name) + " needs a value");

        if (name == "--frames") {
            std::int64_t frames = 0;
            if (!ParseInteger<std::int64_t>(value, 0, kMaxFrames, frames)) {
                return Fail("--frames needs a whole number from 0 to " +
                            std::to_string(kMaxFrames) + ", not " + TerminalText::Quoted(value));
            }
            options.frames = frames;
        } else if (name == "--seed") {
            std::int32_t seed = 0;
            if (!ParseInteger<std::int32_t>(value, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), seed)) {
                return Fail("--seed needs a 32-bit whole number, not " +
                            TerminalText::Quoted(value));
            }
            options.seed = seed;
        } else if (name == "--data-dir") {
            options.dataDir = std::string(value);
        } else if (name == "--screenshot") {
            options.screenshot = std::string(value);
        } else {
            // The scene is the remaining case, so a name added to `takesValue` needs its own
            // branch above or it would set the scene.
            options.scene = std::string(value);
        }
    }
    result.ok = true;
    return result;
}

LaunchParseResult LaunchOptions::Parse(int argc, const char* const* argv) {
    // The views borrow argv's strings; text values are copied into std::string during parsing, so
    // the result does not depend on them.
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return Parse(args);
}

std::string LaunchOptions::Usage() {
    return "usage: blocktime [--headless] [--frames N] [--data-dir DIR] [--seed N] [--scene NAME]"
           " [--mouse-touch] [--screenshot PNG] [--help] [--]\n"
           "  --headless       run without a window or sound\n"
           "  --frames N       stop after N frames\n"
           "  --data-dir DIR   keep saves in DIR (default $XDG_DATA_HOME/blocktime)\n"
           "  --seed N         seed of the shared random generator\n"
           "  --scene NAME     start in the scene NAME\n"
           "  --mouse-touch    let the left mouse button act as a finger\n"
           "  --screenshot PNG write the last frame to the PNG file (headless too)\n"
           "  --help           print this text\n"
           "  --               end of the options\n";
}

}  // namespace engine
