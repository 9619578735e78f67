/*
 * Feeds format strings with numbered items to Format and compares the text, or the
 * FormatException, that comes out. An item names an argument, then optionally a width and a
 * specifier. The sample types at the top cover three ways for a type to supply its own text.
 * Beside the tables, a seeded random run looks for input that raises something other than
 * FormatException.
 */
#include "engine/util/Formatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/Exceptions.h"
#include "engine/util/NumberFormatter.h"
#include "engine/util/Random.h"

namespace game_sample {

enum class Difficulty { Easy, Hard };
// Found by argument-dependent lookup, so it has to be in the same namespace as the enumeration.
inline std::string ToString(Difficulty d) {
    return d == Difficulty::Easy ? "Easy" : "Hard";
}

struct Point {
    int x, y;
    std::string ToString() const {
        return std::string("(")
            .append(std::to_string(x))
            .append(", ")
            .append(std::to_string(y))
            .append(")");
    }
};

// Gets the specifier of the item and decides itself what it means: 1250 cents give 12 for short,
// by integer division, and 1250c otherwise.
struct Money {
    int cents;
    std::string ToString(std::string_view itemFormat) const {
        return itemFormat == "short" ? std::to_string(cents / 100) : std::to_string(cents) + "c";
    }
};

}  // namespace game_sample

namespace engine {
namespace {

TEST(FormatterTest, ItemsTakeIndicesAlignmentsAndSpecifiers) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // A positive width aligns right, a negative one left, and a width smaller than the text has no
    // effect. Doubled braces stand for one, so in {{{0}}} the item is the inner {0}.
    const Case cases[] = {
        {"{0} of {1:D2}", "7 of 03"},
        {"{1}{0}{1}", "373"},
        {"[{0,4}]", "[   7]"},
        {"[{0,-4}]", "[7   ]"},
        {"[{0,1}]", "[7]"},
        {"[{0 , -3 :D2}]", "[07 ]"},
        {"{{{0}}}", "{7}"},
        {"{{0}}", "{0}"},
        {"}}{{", "}{"},
        {"{2:F2} {2:0.0} {2}", "2.50 2.5 2.5"},
        {"{3} {4}", "True False"},
        {"{5,7}|", "  h\xC3\xA9llo|"},  // padding counts code points
        {"{5:X4}", "h\xC3\xA9llo"},     // strings ignore specifiers
        {"{6:N0}", "1,234,567"},
        {"{0:}", "7"},
        {"{7:0.00}", "0.33"},
        {"{8}", ""},
        {"no items", "no items"},
        {"", ""},
        {"{0:{{0}}}", "{7}"},
    };
    // Five code points in six bytes: a width of 7 gives two spaces, where counting bytes would
    // give one.
    const std::string word = "h\xC3\xA9llo";
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.format, 7, 3, 2.5f, true, false, word, 1234567, 1.0 / 3.0, nullptr),
                  c.expected)
            << c.format;
    }
}

TEST(FormatterTest, ObjectsAndEnumerationsUseTheirToString) {
    using namespace game_sample;
    EXPECT_EQ(Format("{0}_{1}_{2}", Difficulty::Hard, 3, Point{1, -2}), "Hard_3_(1, -2)");
    EXPECT_EQ(Format("{0} {0:short}", Money{1250}), "1250c 12");
    EXPECT_EQ(Format("{0}{1}", 'x', std::int64_t{-1}), "x-1");
    EXPECT_EQ(Format("{0:X}", std::uint8_t{255}), "FF");
    // The argument's type sets the length: -1 has 16 hex digits in 64 bits and 8 in 32.
    EXPECT_EQ(Format("{0:X}", std::int64_t{-1}), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Format("{0:X}", -1), "FFFFFFFF");
    const std::vector<FormatArg> runtimeArgs = {3.0f};
    EXPECT_EQ(Formatter::Format("x{0}", runtimeArgs), "x3");
}

TEST(FormatterTest, MalformedFormatsRaiseFormatException) {
    // Run with a single argument, so index 1 is already too high. The long digit strings must not
    // wrap round to a valid number, and 10001 is one past the widest width, accepted below.
    const char* bad[] = {
        "{",         "}",
        "{0",        "{0,",
        "{0,}",      "{0,-}",
        "{0:",       "{0:D2",
        "{a}",       "{}",
        "{ 0}",      "{-1}",
        "{1}",       "{99999999999999999999999}",
        "{0,10001}", "{0,99999999999999999999}",
        "{0:Q}",     "{0:D2{}",
        "abc}def",   "{0}}",
        "{0,5 x}",   "{0 x}",
    };
    for (const char* format : bad) {
        EXPECT_THROW(Format(format, 7), FormatException) << format;
    }
    EXPECT_THROW(Format("{0}"), FormatException);
    EXPECT_EQ(Format("{0,10000}", 1).size(), 10000u);
    try {
        Format("{3}", 1, 2);
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("argument index 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Format("{0:D}", 1.5), FormatException);  // "D" is for integers only
}

TEST(FormatterTest, LongMalformedFormatsGiveShortMessages) {
    // A message that quoted the whole format would be over 100000 characters long.
    const std::string format = std::string(100000, 'x') + "{";
    try {
        Format(format, 1);
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_LT(std::string(e.what()).size(), 300u);
    }
}

TEST(FormatterTest, ArbitraryFormatsEitherFormatOrRaiseFormatException) {
    // Format strings made of the characters that steer the parsers, run under the sanitizers:
    // each call must return or raise FormatException, never anything else.
    const std::string alphabet = "{}0#.,;%'\"\\Ee+-:12 xD";
    // The fixed seed gives the same strings from run to run, so a failure can be reproduced.
    Random random(2024);
    int formatted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string format;
        const int length = random.Next(1, 16);
        for (int k = 0; k < length; ++k) {
            format +=
                alphabet[static_cast<std::size_t>(random.Next(static_cast<int>(alphabet.size())))];
        }
        try {
            Format(format, -1234.5678, 0, 1e-20f);
            ++formatted;
        } catch (const FormatException&) {
        }
        const std::string itemFormat = format.substr(0, 8);
        try {
            // A refusal by the first call skips the other two for that string.
            NumberFormatter::ToString(-1234.5678, itemFormat);
            NumberFormatter::ToString(std::int32_t{-987654}, itemFormat);
            NumberFormatter::ToString(0.0f, itemFormat);
        } catch (const FormatException&) {
        }
    }
    // Guards against a run in which no string got past the parser.
    EXPECT_GT(formatted, 0);
}

}  // namespace
}  // namespace engine
