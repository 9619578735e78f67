/*
 * Checks that engine::Version reads, prints and compares versions of two to four parts. Each
 * accepted text goes through both Parse and TryParse, and the two results must be equal. Rejected
 * texts are grouped by the exception type that Parse raises for them, while TryParse reports
 * failure through its return value.
 */
#include "engine/util/Version.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

TEST(VersionTest, ParsesTwoToFourParts) {
    struct Case {
        const char* text;
        int major, minor, build, revision;
        const char* shown;
    };
    // A part absent from the text reads as -1 and ToString leaves it out. Leading zeros, spaces
    // and a plus sign are accepted but not kept, so "01.002" prints as "1.2".
    const Case cases[] = {
        {"1.2", 1, 2, -1, -1, "1.2"},
        {"1.2.3", 1, 2, 3, -1, "1.2.3"},
        {"10.20.30.40", 10, 20, 30, 40, "10.20.30.40"},
        {"01.002", 1, 2, -1, -1, "1.2"},
        {" 1 . +2 ", 1, 2, -1, -1, "1.2"},
        {"0.0.0.2147483647", 0, 0, 0, 2147483647, "0.0.0.2147483647"},
    };
    for (const auto& c : cases) {
        const Version v = Version::Parse(c.text);
        EXPECT_EQ(v.Major(), c.major) << c.text;
        EXPECT_EQ(v.Minor(), c.minor) << c.text;
        EXPECT_EQ(v.Build(), c.build) << c.text;
        EXPECT_EQ(v.Revision(), c.revision) << c.text;
        EXPECT_EQ(v.ToString(), c.shown);
        Version tried;
        EXPECT_TRUE(Version::TryParse(c.text, tried));
        EXPECT_EQ(tried, v);
    }
}

TEST(VersionTest, MalformedTextsRaiseTheirKindOfError) {
    const char* wrongCount[] = {"1", "", "1.2.3.4.5", "1.2.3.4.5.6.7.8.9"};
    for (const char* text : wrongCount) {
        EXPECT_THROW(Version::Parse(text), ArgumentException) << text;
    }
    const char* notNumbers[] = {"1.x", "1.", ".1", "1..2", "1.2a", "1.2.3.0x4", "1.2.3e1"};
    for (const char* text : notNumbers) {
        EXPECT_THROW(Version::Parse(text), FormatException) << text;
    }
    // 2147483648 is one above the largest 32-bit int. -3000000000 lies below the smallest, so it
    // counts as overflow, whereas the -2 checked next fits an int and is refused for being
    // negative.
    const char* tooBig[] = {"1.2147483648", "99999999999999999999999.1", "1.-3000000000"};
    for (const char* text : tooBig) {
        EXPECT_THROW(Version::Parse(text), OverflowException) << text;
    }
    EXPECT_THROW(Version::Parse("1.-2"), ArgumentOutOfRangeException);
    // Starts from a value no parse here would give, so a failed TryParse that wrote to its output
    // would show.
    Version untouched(7, 7);
    EXPECT_FALSE(Version::TryParse("1.x", untouched));
    EXPECT_FALSE(Version::TryParse("1", untouched));
    EXPECT_EQ(untouched, Version(7, 7));
    EXPECT_THROW(Version(1, -1), ArgumentOutOfRangeException);
}

TEST(VersionTest, OrdersPartByPartWithMissingPartsFirst) {
    EXPECT_LT(Version(1, 2), Version(1, 10));
    // A missing part is held as -1 and so sorts below an explicit 0: (1, 2, -1, -1) comes before
    // (1, 2, 0, -1).
    EXPECT_LT(Version(1, 2), Version(1, 2, 0));
    EXPECT_LT(Version(1, 2, 9), Version(1, 3));
    EXPECT_LT(Version(1, 2, 3), Version(1, 2, 3, 0));
    EXPECT_EQ(Version::Parse("2.0.1"), Version(2, 0, 1));
    EXPECT_NE(Version(2, 0), Version(2, 0, 0));
    EXPECT_EQ(Version(1, 2, 3, 4).ToString(2), "1.2");
    EXPECT_THROW(Version(1, 2).ToString(3), ArgumentException);
}

}  // namespace
}  // namespace engine
