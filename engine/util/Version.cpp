/*
 * Parses, validates and prints dotted version numbers. ParseParts does the reading for both entry
 * points and reports a failure kind instead of throwing; Parse turns that kind into an exception
 * and TryParse into false. A part of -1 marks build or revision as absent, so negative input is
 * refused on every path and ToString uses the mark to decide how many parts to print.
 */
#include "engine/util/Version.h"

#include <vector>

#include "engine/util/Exceptions.h"
#include "engine/util/NumberParser.h"

namespace engine {
namespace {

enum class Failure { None, Count, Format, Overflow, Negative };

struct Parsed {
    Failure failure = Failure::None;
    // The last two start as absent, so "1.2" leaves 1, 2, -1, -1.
    int parts[4] = {0, 0, -1, -1};
    std::string badPart;
};

// Splits at the dots first and checks the count before reading any number, so a wrong count is
// reported ahead of a bad part. Reading stops at the first part that fails.
Parsed ParseParts(std::string_view text) {
    Parsed result;
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        // Without a further dot the length is npos, which takes the rest of the text. Adjacent
        // dots or a dot at the end produce an empty piece, which still counts.
        pieces.push_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
        if (pieces.size() > 4) break;  // already too many; stop splitting long input
    }
    if (pieces.size() < 2 || pieces.size() > 4) {
        result.failure = Failure::Count;
        return result;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::int32_t value = 0;
        if (!NumberParser::TryParse(pieces[i], value)) {
            // Tell a number too big from no number at all.
            std::int64_t wide = 0;
            double any = 0;
            // A part such as 3000000000 fits the 64-bit attempt; the double attempt is for
            // integers too long even for that.
            const bool numeric = NumberParser::TryParse(pieces[i], wide) ||
                                 NumberParser::TryParse(pieces[i], any, NumberStyles::Integer);
            result.failure = numeric ? Failure::Overflow : Failure::Format;
            // Only the first 32 bytes are kept, which bounds the error message for long input.
            result.badPart = std::string(pieces[i].substr(0, 32));
            return result;
        }
        // Letting -1 through would make a written part look like an absent one.
        if (value < 0) {
            result.failure = Failure::Negative;
            result.badPart = std::string(pieces[i]);
            return result;
        }
        result.parts[i] = value;
    }
    return result;
}

void CheckPart(int value, const char* name) {
    if (value < 0) {
        throw ArgumentOutOfRangeException(std::string("Version: ") + name + " " +
                                          std::to_string(value) + " is negative");
    }
}

}  // namespace

Version::Version(int major, int minor) : major_(major), minor_(minor) {
    CheckPart(major, "major");
    CheckPart(minor, "minor");
}

// Delegation checks major and minor before build, so the first negative part in order is the one
// reported.
Version::Version(int major, int minor, int build) : Version(major, minor) {
    CheckPart(build, "build");
    build_ = build;
}

Version::Version(int major, int minor, int build, int revision) : Version(major, minor, build) {
    CheckPart(revision, "revision");
    revision_ = revision;
}

Version Version::Parse(std::string_view text) {
    const Parsed parsed = ParseParts(text);
    const std::string shown = std::string(text.substr(0, 64));
    switch (parsed.failure) {
        case Failure::None:
            break;
        case Failure::Count:
            throw ArgumentException("Version \"" + shown + "\" must have 2 to 4 parts");
        case Failure::Format:
            throw FormatException("Version \"" + shown + "\": part \"" + parsed.badPart +
                                  "\" is not a number");
        case Failure::Overflow:
            throw OverflowException("Version \"" + shown + "\": part \"" + parsed.badPart +
                                    "\" is beyond the int range");
        case Failure::Negative:
            throw ArgumentOutOfRangeException("Version \"" + shown + "\": part \"" +
                                              parsed.badPart + "\" is negative");
    }
    // Filled through the fields because the constructors with build or revision would reject the
    // -1 of an absent part.
    Version v;
    v.major_ = parsed.parts[0];
    v.minor_ = parsed.parts[1];
    v.build_ = parsed.parts[2];
    v.revision_ = parsed.parts[3];
    return v;
}

bool Version::TryParse(std::string_view text, Version& result) {
    const Parsed parsed = ParseParts(text);
    // Returning before the first assignment leaves the caller's result untouched on failure.
    if (parsed.failure != Failure::None) return false;
    result = Version();
    result.major_ = parsed.parts[0];
    result.minor_ = parsed.parts[1];
    result.build_ = parsed.parts[2];
    result.revision_ = parsed.parts[3];
    return true;
}

std::string Version::ToString() const {
    // Absence is tested by sign, so a zero part still prints: 1.2.0 keeps all three parts.
    return ToString(build_ < 0 ? 2 : (revision_ < 0 ? 3 : 4));
}

std::string Version::ToString(int fieldCount) const {
    const int defined = build_ < 0 ? 2 : (revision_ < 0 ? 3 : 4);
    // The upper limit keeps the -1 marks out of the text; a count of 0 is allowed and gives an
    // empty string.
    if (fieldCount < 0 || fieldCount > defined) {
        throw ArgumentException("Version::ToString: " + std::to_string(fieldCount) +
                                " fields asked of a version with " + std::to_string(defined));
    }
    const int parts[4] = {major_, minor_, build_, revision_};
    std::string out;
    for (int i = 0; i < fieldCount; ++i) {
        if (i > 0) out += '.';
        out += std::to_string(parts[i]);
    }
    return out;
}

}  // namespace engine
