/*
 * Checks that TerminalText::Quoted puts text in single quotes and writes control characters and
 * malformed UTF-8 as \x escapes, so that printing it cannot drive the terminal.
 */
#include "engine/util/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(TerminalTextTest, QuotesPrintableTextAndEscapesWhatATerminalActsOn) {
    // The text is a std::string because one row holds a NUL, where a plain pointer would end.
    // Being valid UTF-8 is not enough to stay as it is: C2 9B is well formed but encodes a control
    // character, so both bytes are escaped. In a cut-off sequence only the broken bytes are
    // escaped, and the ! after them stays.
    const struct {
        const char* name;
        std::string text;
        const char* quoted;
    } cases[] = {
        {"plain", "Main Menu", "'Main Menu'"},
        {"empty", "", "''"},
        {"escape sequence", "\x1B[31mred", "'\\x1B[31mred'"},
        {"bell, tab, line feed, DEL", "a\x07\t\n\x7F", "'a\\x07\\x09\\x0A\\x7F'"},
        {"NUL inside", std::string("a\0b", 3), "'a\\x00b'"},
        {"backslash and quote", "it's a\\b", "'it\\'s a\\\\b'"},
        {"UTF-8 letters stay", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "'caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80'"},
        {"a spelled-out U+FFFD stays", "\xEF\xBF\xBD", "'\xEF\xBF\xBD'"},
        {"C1 control (CSI) as UTF-8",
         "\xC2\x9B"
         "2J",
         "'\\xC2\\x9B2J'"},
        {"raw C1 byte",
         "\x9B"
         "2J",
         "'\\x9B2J'"},
        {"cut-off sequence", "\xE2\x82", "'\\xE2\\x82'"},
        {"cut-off 4-byte sequence", "\xF0\x9F\x98!", "'\\xF0\\x9F\\x98!'"},
        {"overlong slash", "\xC0\xAF", "'\\xC0\\xAF'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalText::Quoted(c.text), c.quoted) << c.name;
}

}  // namespace
}  // namespace engine
