/*
 * Checks text helpers that work on UTF-8 held in std::string. Decoding, length and sanitizing must
 * agree on where characters begin and on how malformed bytes are replaced, so they share one
 * table. The other tests cover encoding, slicing by code point, case mapping, trimming, splitting
 * and joining, and surrogate pairs. Positions and lengths count code points, not bytes.
 */
#include "engine/util/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

TEST(Utf8Test, DecodingReplacesEachMalformedPartOnce) {
    // The valid flag is needed beside the decoded text, because a genuine U+FFFD in the input
    // decodes to the same character as an error does.
    struct Case {
        std::string bytes;
        std::u32string decoded;
        bool valid;
    };
    // A sequence that starts correctly but is cut off gives one replacement for all its bytes, so
    // F0 9F 98 becomes a single U+FFFD. Where the first two bytes can never begin a character, as
    // in overlong forms, surrogates or values above U+10FFFF, every byte is replaced by itself: F4
    // 90 80 80 gives four.
    const Case cases[] = {
        {"abc", U"abc", true},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9", true},
        {"\xE2\x82\xAC", U"\u20AC", true},
        {"\xF0\x9F\x98\x80", U"\U0001F600", true},
        {"\xEF\xBF\xBD", U"\uFFFD", true},  // a genuine replacement character
        {"\x80", U"\uFFFD", false},         // stray continuation byte
        {"a\xC3", U"a\uFFFD", false},       // truncated at the end
        {"\xE2\x82"
         "b",
         U"\uFFFD"
         "b",
         false},  // truncated in the middle
        // a four-byte sequence cut off after its third byte, at the end and before a letter
        {"\xF0\x9F\x98", U"\uFFFD", false},
        {"\xF0\x9F\x98"
         "a",
         U"\uFFFD"
         "a",
         false},
        {"\xC0\xAF", U"\uFFFD\uFFFD", false},                      // overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", false},            // overlong, three bytes
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // above U+10FFFF
        {"\xFF", U"\uFFFD", false},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::ToCodePoints(c.bytes), c.decoded) << c.bytes;
        EXPECT_EQ(Utf8::IsValid(c.bytes), c.valid) << c.bytes;
        // Replacements count as characters, so the length matches the decoded text for malformed
        // input too.
        EXPECT_EQ(Utf8::Length(c.bytes), c.decoded.size()) << c.bytes;
        EXPECT_EQ(Utf8::Sanitize(c.bytes), Utf8::FromCodePoints(c.decoded)) << c.bytes;
    }
}

TEST(Utf8Test, EncodingRefusesNonCharacters) {
    EXPECT_EQ(Utf8::FromCodePoints(U"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    std::string out;
    // A surrogate and a value above U+10FFFF are each written as U+FFFD. The next two calls are
    // edges of the encoding: 0x7F is the last one-byte value and 0x800 the first that takes three.
    Utf8::Append(out, 0xD800);
    Utf8::Append(out, 0x110000);
    Utf8::Append(out, 0x7F);
    Utf8::Append(out, 0x800);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD\x7F\xE0\xA0\x80");
}

TEST(Utf8Test, SubstringCountsCodePoints) {
    const std::string text = "h\xC3\xA9llo \xF0\x9F\x98\x80!";  // 8 code points
    EXPECT_EQ(Utf8::Length(text), 8u);
    // The accented letter takes two bytes, so the four code points asked for come back as five
    // bytes.
    EXPECT_EQ(Utf8::Substring(text, 1, 4), "\xC3\xA9llo");
    EXPECT_EQ(Utf8::Substring(text, 6), "\xF0\x9F\x98\x80!");
    // Starting exactly at the end is allowed and gives an empty text; one further throws.
    EXPECT_EQ(Utf8::Substring(text, 8), "");
    EXPECT_EQ(Utf8::Substring(text, 0, 0), "");
    EXPECT_THROW(Utf8::Substring(text, 9), ArgumentOutOfRangeException);
    // 5 + 4 = 9 runs past the 8 code points, and the range is refused, not shortened.
    EXPECT_THROW(Utf8::Substring(text, 5, 4), ArgumentOutOfRangeException);
}

TEST(Utf8Test, CaseMappingCoversAsciiAndLatin1) {
    // The upper case of U+00FF is U+0178, outside Latin-1, so it needs its own rule. The division
    // sign lies among the letters but has no case, and the sharp s stays as it is.
    EXPECT_EQ(Utf8::ToUpper("abc xyz \xC3\xA9\xC3\xBF \xC3\xB7 \xC3\x9F 1"),
              "ABC XYZ \xC3\x89\xC5\xB8 \xC3\xB7 \xC3\x9F 1");
    EXPECT_EQ(Utf8::ToLower("ABC \xC3\x89 \xC3\x97 \xC5\xB8 \xE2\x82\xAC"),
              "abc \xC3\xA9 \xC3\x97 \xC3\xBF \xE2\x82\xAC");
    // Malformed bytes come out as U+FFFD, so the result is valid UTF-8 even when the input is not.
    EXPECT_EQ(Utf8::ToUpper("\xC3"), "\xEF\xBF\xBD");
}

TEST(Utf8Test, TrimRemovesUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(Utf8::Trim(" \t\r\n x y \n"), "x y");
    // No-break, ideographic and thin spaces, which take two or three bytes and must be removed
    // whole.
    EXPECT_EQ(Utf8::Trim("\xC2\xA0\xE3\x80\x80x\xE2\x80\x89"), "x");
    EXPECT_EQ(Utf8::TrimStart("  x  "), "x  ");
    EXPECT_EQ(Utf8::TrimEnd("  x  "), "  x");
    EXPECT_EQ(Utf8::Trim("   "), "");
    EXPECT_EQ(Utf8::Trim("x\xA0"), "x\xA0");  // a lone Latin-1 byte is no space
    EXPECT_EQ(Utf8::Trim(""), "");
}

TEST(Utf8Test, SplitJoinReplace) {
    using V = std::vector<std::string>;
    // Neighbouring separators give an empty piece. The third argument on the next line drops such
    // pieces, including the one after the final comma.
    EXPECT_EQ(Utf8::Split("a,b,,c", ","), (V{"a", "b", "", "c"}));
    EXPECT_EQ(Utf8::Split("a,b,,c,", ",", true), (V{"a", "b", "c"}));
    // Empty text still gives one piece, itself empty, and not an empty list.
    EXPECT_EQ(Utf8::Split("", ","), (V{""}));
    EXPECT_EQ(Utf8::Split("a::b", "::"), (V{"a", "b"}));
    // An empty separator would match everywhere without moving forward, so it is refused, as
    // Replace does below.
    EXPECT_THROW(Utf8::Split("a", ""), ArgumentException);
    EXPECT_EQ(Utf8::Join(", ", {"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(Utf8::Join(", ", {}), "");
    EXPECT_EQ(Utf8::Replace("aaa", "a", "bb"), "bbbbbb");
    EXPECT_EQ(Utf8::Replace("abcabc", "bc", ""), "aa");
    EXPECT_THROW(Utf8::Replace("a", "", "b"), ArgumentException);
    EXPECT_TRUE(Utf8::StartsWith("prefix.rest", "prefix"));
    EXPECT_FALSE(Utf8::StartsWith("pre", "prefix"));
    EXPECT_TRUE(Utf8::EndsWith("file.json", ".json"));
    // The suffix is longer than the text, a case where subtracting the sizes unchecked would wrap
    // round.
    EXPECT_FALSE(Utf8::EndsWith("json", ".json"));
}

TEST(Utf8Test, SurrogatePairsCombine) {
    // The high half gives 0x3D * 0x400 = 0xF400 and the low half 0x200; with 0x10000 added that is
    // 0x1F600. The next two lines are the lowest and highest pairs.
    EXPECT_EQ(Utf8::CombineSurrogates(0xD83D, 0xDE00), U'\U0001F600');
    EXPECT_EQ(Utf8::CombineSurrogates(0xD800, 0xDC00), U'\U00010000');
    EXPECT_EQ(Utf8::CombineSurrogates(0xDBFF, 0xDFFF), U'\U0010FFFF');
    // The order matters: a low surrogate in first place is refused, as is an ordinary character.
    EXPECT_THROW(Utf8::CombineSurrogates(0xDC00, 0xD800), ArgumentOutOfRangeException);
    EXPECT_THROW(Utf8::CombineSurrogates('a', 0xDC00), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace engine
