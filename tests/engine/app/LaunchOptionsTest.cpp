/*
 * Checks how command line words become launch options, without starting the game. ParseArgs hands
 * a list of words to the parser, and the tests look at either the filled options or the error
 * text. Covered are both spellings of a value, numeric limits, the "--" marker, escaping in error
 * messages and the usage text.
 */
#include "engine/app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The vector ends with this call, but the views in these tests point to string literals, which
// live on.
LaunchParseResult ParseArgs(std::vector<std::string_view> args) {
    return LaunchOptions::Parse(args);
}

TEST(LaunchOptionsTest, AcceptsEveryOptionInBothForms) {
    auto r = ParseArgs({"--headless", "--frames", "3", "--data-dir", "/tmp/d", "--seed", "-7",
                        "--scene", "Title", "--mouse-touch", "--screenshot", "/tmp/shot.png"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.mouseAsTouch);
    EXPECT_EQ(r.options.frames, 3);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.seed, -7);
    EXPECT_EQ(r.options.scene, "Title");
    EXPECT_EQ(r.options.screenshot, "/tmp/shot.png");
    EXPECT_FALSE(r.options.help);

    // The joined form, with values at the edges: zero frames is a real count, and 2147483647 is
    // the largest 32-bit int.
    r = ParseArgs({"--frames=0", "--seed=2147483647", "--scene=Main Menu", "--data-dir=a=b"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.mouseAsTouch) << "off unless asked for";
    EXPECT_EQ(r.options.frames, 0);
    EXPECT_EQ(r.options.seed, 2147483647);
    EXPECT_EQ(r.options.scene, "Main Menu");
    EXPECT_EQ(r.options.dataDir, "a=b") << "only the first '=' splits";

    r = ParseArgs({});
    ASSERT_TRUE(r.ok);
    // An absent number stays empty, which keeps it apart from an explicit 0.
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_FALSE(r.options.seed.has_value());

    r = ParseArgs({"--frames", "5", "--frames", "9", "-h"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.options.frames, 9) << "a later occurrence wins";
    EXPECT_TRUE(r.options.help);
}

TEST(LaunchOptionsTest, RefusesBadArguments) {
    struct Case {
        std::vector<std::string_view> args;
        const char* errorContains;
    };
    // Numbers must be plain digits with at most a minus sign: a leading plus, a space, trailing
    // letters or a fraction are refused. The seeds lie one step outside the 32-bit int range, and
    // the 23-digit number checks that overflow is caught instead of wrapping. In "--frames -1" the
    // second word is taken as the value, so the error names --frames.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"headless"}, "unknown option"},
        {{"-x"}, "unknown option"},
        {{"--frames"}, "needs a value"},
        {{"--screenshot"}, "needs a value"},
        {{"--frames="}, "needs a value"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "3x"}, "--frames"},
        {{"--frames", "+3"}, "--frames"},
        {{"--frames", " 3"}, "--frames"},
        {{"--frames", "1000000001"}, "--frames"},
        {{"--frames", "99999999999999999999999"}, "--frames"},
        {{"--seed", "2147483648"}, "--seed"},
        {{"--seed", "-2147483649"}, "--seed"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--data-dir", ""}, "needs a value"},
        {{"--scene"}, "needs a value"},
        {{"--headless=yes"}, "takes no value"},
        {{"--mouse-touch=1"}, "takes no value"},
        {{"--headless", "--frames", "2", "extra"}, "unknown option 'extra'"},
    };
    for (const Case& c : cases) {
        auto r = ParseArgs(c.args);
        // Joins the words so that a failing case can be recognized in the message.
        std::string shown;
        for (auto a : c.args)
            shown += std::string(a) + " ";
        EXPECT_FALSE(r.ok) << shown;
        EXPECT_NE(r.error.find(c.errorContains), std::string::npos) << shown << "-> " << r.error;
    }
}

TEST(LaunchOptionsTest, DoubleDashEndsTheOptions) {
    auto r = ParseArgs({"--headless", "--"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(ParseArgs({"--"}).ok);

    // An option that needs a value takes the next word as it stands, before "--" can act as the
    // end marker.
    r = ParseArgs({"--scene", "--"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.scene, "--") << "a value may be spelled --";

    // The game takes no arguments other than options, so nothing may follow.
    for (const auto& args : {std::vector<std::string_view>{"--", "--headless"},
                             std::vector<std::string_view>{"--headless", "--", "level"},
                             std::vector<std::string_view>{"--", "--"}}) {
        // The last word is the refused one in all three lists, even a second "--", because the
        // first has already ended the options.
        r = ParseArgs(args);
        EXPECT_FALSE(r.ok) << args.back();
        EXPECT_NE(r.error.find("unexpected argument '" + std::string(args.back()) + "'"),
                  std::string::npos)
            << r.error;
    }
    EXPECT_FALSE(ParseArgs({"--=x"}).ok) << "only a bare -- ends the options";
}

// Errors quote what was typed with the bytes a terminal acts on escaped.
TEST(LaunchOptionsTest, ErrorsShowTheTypedTextEscaped) {
    // For a flag given a value, the message quotes the name without that value. The seed text is
    // written as two literals because a hex escape takes in every hex digit that follows, so the 6
    // would otherwise join \x9B. That byte is the single-byte form of the escape sequence opener.
    const struct {
        std::vector<std::string_view> args;
        const char* shown;
    } cases[] = {
        {{"--bogus\x1B[2J"}, "'--bogus\\x1B[2J'"},
        {{"--headless=\x07"}, "'--headless'"},
        {{"--frames", "1\x07"}, "'1\\x07'"},
        {{"--seed",
          "\x9B"
          "6n"},
         "'\\x9B6n'"},
        {{"--", "\r"}, "'\\x0D'"},
    };
    for (const auto& c : cases) {
        const auto r = ParseArgs(c.args);
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.shown), std::string::npos) << r.error;
        for (const char byte : r.error) {
            // Plain char may be signed; without the cast, bytes from 0x80 up would be negative,
            // pass as below 0x20 and not compare equal to 0x9B.
            const auto u = static_cast<unsigned char>(byte);
            EXPECT_FALSE(u < 0x20 || u == 0x7F || u == 0x9B) << "raw byte " << int(u);
        }
    }
}

TEST(LaunchOptionsTest, UsageNamesEveryOption) {
    const std::string usage = LaunchOptions::Usage();
    // The placeholders are part of the match, so the usage text must also show which options take
    // a value.
    for (const char* option : {"--headless", "--frames N", "--data-dir DIR", "--seed N",
                               "--scene NAME", "--mouse-touch", "--screenshot PNG", "--help",
                               "[--]"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace engine
