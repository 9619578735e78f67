// Reads any text as a version number and as a round-trip date-time. Parse and TryParse agree,
// Parse refuses only in the ways it promises, and what reads writes back to text that reads to
// the same value. Local times are those of a fixed zone with summer time, so a run repeats.
#include <stdlib.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/DateTime.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Version.h"
#include "fuzz/FuzzTree.h"

using engine::DateTime;
using engine::Version;
using orvo::fuzz::FuzzTree;

namespace {

void ReadVersion(std::string_view text) {
    Version tried;
    const bool ok = Version::TryParse(text, tried);
    Version parsed;
    bool read = true;
    try {
        parsed = Version::Parse(text);
    } catch (const engine::ArgumentException&) {  // also out of range
        read = false;
    } catch (const engine::FormatException&) {
        read = false;
    } catch (const engine::OverflowException&) {
        read = false;
    }
    if (read != ok) FuzzTree::Fail("Parse and TryParse disagree on whether a version reads");
    if (!ok) return;
    if (!(parsed == tried)) FuzzTree::Fail("Parse and TryParse read different versions");
    if (parsed.Major() < 0 || parsed.Minor() < 0) FuzzTree::Fail("a negative major or minor");
    if (parsed.Revision() >= 0 && parsed.Build() < 0) FuzzTree::Fail("a revision without build");
    const std::string written = FuzzTree::Must("writing", [&] { return parsed.ToString(); });
    const Version reread =
        FuzzTree::Must("reading " + written, [&] { return Version::Parse(written); });
    if (!(reread == parsed)) FuzzTree::Fail("'" + written + "' reads as another version");
    const int defined = parsed.Build() < 0 ? 2 : (parsed.Revision() < 0 ? 3 : 4);
    for (int fields = 0; fields <= 4; ++fields) {
        try {
            const std::string prefix = parsed.ToString(fields);
            if (fields > defined) FuzzTree::Fail("more fields written than the version has");
            if (written.compare(0, prefix.size(), prefix) != 0)
                FuzzTree::Fail("'" + prefix + "' does not begin '" + written + "'");
        } catch (const engine::ArgumentException&) {
            if (fields <= defined) FuzzTree::Fail("a defined field count refused");
        }
    }
}

void ReadDate(std::string_view text) {
    DateTime tried;
    const bool ok = DateTime::TryParseRoundTrip(text, tried);
    DateTime parsed;
    bool read = true;
    try {
        parsed = DateTime::ParseRoundTrip(text);
    } catch (const engine::FormatException&) {
        read = false;
    }
    if (read != ok) FuzzTree::Fail("the two parsers disagree on whether a date reads");
    if (!ok) return;
    if (parsed.Ticks() != tried.Ticks() || parsed.Kind() != tried.Kind())
        FuzzTree::Fail("the two parsers read different dates");
    if (parsed.Ticks() < DateTime::MinTicks || parsed.Ticks() > DateTime::MaxTicks)
        FuzzTree::Fail("a date out of range");
    // A local time clamped at either end of the range has lost its instant.
    if (parsed.Kind() == engine::DateTimeKind::Local &&
        (parsed.Ticks() == DateTime::MinTicks || parsed.Ticks() == DateTime::MaxTicks))
        return;
    const std::string written = FuzzTree::Must("writing", [&] { return parsed.ToString("o"); });
    DateTime reread;
    if (!DateTime::TryParseRoundTrip(written, reread))
        FuzzTree::Fail("'" + written + "' does not read back");
    if (reread.Ticks() != parsed.Ticks() || reread.Kind() != parsed.Kind())
        FuzzTree::Fail("'" + written + "' reads back as '" + reread.ToString("o") + "'");
    static_cast<void>(FuzzTree::Must("the short forms",
                                     [&] { return parsed.ToString() + parsed.ToString("s"); }));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    // Central European time, written out so no zone database is needed.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadVersion(text);
    ReadDate(text);
    return 0;
}
