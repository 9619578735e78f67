/*
 * Checks how NumberParser turns text into integers and floating-point numbers. TryParse reports
 * bad text by returning false, while the Parse functions throw and so tell malformed text from a
 * value out of range. The styles passed in decide which signs, separators, exponents and hex
 * digits are accepted. Tables cover the grammar, and later tests cover exact rounding, reading
 * back what NumberFormatter writes, replaced separators and style combinations that are refused.
 */
#include "engine/util/NumberParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/util/Exceptions.h"
#include "engine/util/NumberFormatter.h"

namespace engine {
namespace {

// Format means the text does not fit the grammar of the style; Overflow means it does, but the
// type cannot hold the value.
enum class Outcome { Ok, Format, Overflow };

// The value matters only in rows with outcome Ok; the others carry 0 as filler.
struct IntCase {
    const char* text;
    NumberStyles styles;
    Outcome outcome;
    std::int64_t value;
};

// Turns the throwing parse into a value the table can be compared with. The output is assigned
// only on success, and an exception of another type passes through and fails the test.
Outcome Int32Outcome(const IntCase& c, std::int32_t& value) {
    try {
        value = NumberParser::ParseInt32(c.text, c.styles);
        return Outcome::Ok;
    } catch (const FormatException&) {
        return Outcome::Format;
    } catch (const OverflowException&) {
        return Outcome::Overflow;
    }
}

TEST(NumberParserTest, Int32TextsWithEveryStyle) {
    using S = NumberStyles;
    // Where a style allows decimals or exponents, a fraction that is not zero counts as Overflow
    // and not as Format: 1.0 gives 1, but 1.5 and 15e-1 do not fit an integer. Hex text is read as
    // a bit pattern, so FFFFFFFF is -1. Leading zeros do not count towards its eight digits, which
    // is why the sixteen-digit 0000000080000000 passes and 100000000 does not.
    const IntCase cases[] = {
        {"42", S::Integer, Outcome::Ok, 42},
        {"  -42\t", S::Integer, Outcome::Ok, -42},
        {"+7", S::Integer, Outcome::Ok, 7},
        {"-0", S::Integer, Outcome::Ok, 0},
        {"007", S::Integer, Outcome::Ok, 7},
        {"2147483647", S::Integer, Outcome::Ok, 2147483647},
        {"-2147483648", S::Integer, Outcome::Ok, -2147483648LL},
        {"2147483648", S::Integer, Outcome::Overflow, 0},
        {"-2147483649", S::Integer, Outcome::Overflow, 0},
        {"99999999999999999999999", S::Integer, Outcome::Overflow, 0},
        {"", S::Integer, Outcome::Format, 0},
        {"   ", S::Integer, Outcome::Format, 0},
        {"-", S::Integer, Outcome::Format, 0},
        {"- 5", S::Integer, Outcome::Format, 0},
        {"5-", S::Integer, Outcome::Format, 0},
        {"1.0", S::Integer, Outcome::Format, 0},
        {"1,000", S::Integer, Outcome::Format, 0},
        {"1e3", S::Integer, Outcome::Format, 0},
        {"12a", S::Integer, Outcome::Format, 0},
        {"0x10", S::Integer, Outcome::Format, 0},
        {" 42", S::None, Outcome::Format, 0},
        {"-42", S::None, Outcome::Format, 0},
        {"1,000", S::Number, Outcome::Ok, 1000},
        {"1.0", S::Number, Outcome::Ok, 1},
        {"1.5", S::Number, Outcome::Overflow, 0},
        {"5-", S::Number, Outcome::Ok, -5},
        {"(5)", S::Any, Outcome::Ok, -5},
        {"(5", S::Any, Outcome::Format, 0},
        {"1e3", S::Any, Outcome::Ok, 1000},
        {"15e-1", S::Any, Outcome::Overflow, 0},
        {"\xC2\xA4"
         "12",
         S::Any, Outcome::Ok, 12},
        {"ff", S::HexNumber, Outcome::Ok, 255},
        {" FFFFFFFF ", S::HexNumber, Outcome::Ok, -1},
        {"0000000080000000", S::HexNumber, Outcome::Ok, -2147483648LL},
        {"100000000", S::HexNumber, Outcome::Overflow, 0},
        {"-1", S::HexNumber, Outcome::Format, 0},
        {"fg", S::HexNumber, Outcome::Format, 0},
    };
    for (const auto& c : cases) {
        // A marker that is no row's expected value, so it shows both a success that wrote nothing
        // and a failure that wrote something.
        std::int32_t parsed = 12345;
        const bool ok = NumberParser::TryParse(c.text, parsed, c.styles);
        EXPECT_EQ(ok, c.outcome == Outcome::Ok) << '"' << c.text << '"';
        if (ok) {
            EXPECT_EQ(parsed, c.value) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(parsed, 12345) << "a failed parse leaves the result alone";
        }
        std::int32_t thrown = 0;
        // The same row goes through the throwing form as well, because the false from TryParse
        // does not say which kind of failure it was.
        EXPECT_EQ(Int32Outcome(c, thrown), c.outcome) << '"' << c.text << '"';
    }
}

TEST(NumberParserTest, WiderAndUnsignedIntegersCheckTheirOwnRange) {
    std::int64_t l = 0;
    // The lowest int64 has a magnitude one above the highest, so the limit for the digits depends
    // on the sign. The same digits without the minus fail below.
    EXPECT_TRUE(NumberParser::TryParse("-9223372036854775808", l));
    EXPECT_EQ(l, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(NumberParser::TryParse("9223372036854775808", l));
    std::uint32_t u = 0;
    EXPECT_TRUE(NumberParser::TryParse("4294967295", u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_FALSE(NumberParser::TryParse("4294967296", u));
    EXPECT_FALSE(NumberParser::TryParse("-1", u));
    // A minus sign alone does not rule out an unsigned result: -1 is out of range, but -0 is
    // simply zero.
    EXPECT_TRUE(NumberParser::TryParse("-0", u));
    EXPECT_EQ(u, 0u);
    std::uint64_t ul = 0;
    EXPECT_TRUE(NumberParser::TryParse("18446744073709551615", ul));
    EXPECT_EQ(ul, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(NumberParser::TryParse("18446744073709551616", ul));
    // Ten times the uint64 maximum. The overflow comes while the last digit is being taken in,
    // where an unchecked multiplication would wrap round to a smaller number.
    EXPECT_THROW(NumberParser::ParseUInt64("184467440737095516150"), OverflowException);
    EXPECT_THROW(NumberParser::ParseInt64("x"), FormatException);
}

// When ok is false the value is not compared.
struct FloatCase {
    const char* text;
    bool ok;
    double value;
};

TEST(NumberParserTest, DoublesAndFloatsReadTheInvariantForm) {
    const double inf = std::numeric_limits<double>::infinity();
    // Too small and too large differ: 1e-400 becomes 0, but 1e400 fails. The exponent is applied
    // to the whole text, so a long run of leading zeros with e57 still gives 1. An exponent with
    // more digits than an integer can hold must fail and not wrap. Group separators are skipped
    // wherever they stand among the whole digits, so 1,5 reads as 15.
    const FloatCase cases[] = {
        {"0.1", true, 0.1},
        {"  -1.5e3 ", true, -1500.0},
        {"1E+2", true, 100.0},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"+3.25", true, 3.25},
        {"1,234.5", true, 1234.5},
        {"1e-400", true, 0.0},
        {"0.000000000000000000000000000000000000000000000000000000001e57", true, 1.0},
        {"Infinity", true, inf},
        {" -Infinity ", true, -inf},
        {"+Infinity", true, inf},
        {"1e400", false, 0},
        {"1e99999999999999999999", false, 0},
        {"1,5", true, 15.0},
        {"1.2.3", false, 0},
        {"e5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"--1", false, 0},
        {"0x1p3", false, 0},
        {"infinity", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        double d = -99;
        EXPECT_EQ(NumberParser::TryParse(c.text, d), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            // Compared exactly and without a tolerance, since the parser is expected to give the
            // nearest double.
            EXPECT_EQ(d, c.value) << '"' << c.text << '"';
        }
    }
    double nan = 0;
    EXPECT_TRUE(NumberParser::TryParse("NaN", nan));
    // NaN is unequal to itself and so cannot be a row in the table.
    EXPECT_TRUE(std::isnan(nan));
    double negativeZero = 1;
    EXPECT_TRUE(NumberParser::TryParse("-0.0", negativeZero));
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(negativeZero));

    float f = 0;
    // This decimal lies slightly above the largest float but rounds to it, so the range check has
    // to come after rounding. 3.5e38 is too far away and fails.
    EXPECT_TRUE(NumberParser::TryParse("3.4028235e38", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    EXPECT_FALSE(NumberParser::TryParse("3.5e38", f));
    EXPECT_TRUE(NumberParser::TryParse("0.1", f));
    EXPECT_EQ(f, 0.1f);
    // 1e39 is an ordinary double, so the limit here is that of the float.
    EXPECT_THROW(NumberParser::ParseSingle("1e39"), OverflowException);
    EXPECT_THROW(NumberParser::ParseDouble("abc"), FormatException);
    EXPECT_EQ(NumberParser::ParseDouble("2.5"), 2.5);
}

TEST(NumberParserTest, LongDigitRunsRoundCorrectly) {
    // Halfway between 1 and the next double, then a non-zero digit far past the kept ones.
    std::string justAbove = "1.00000000000000011102230246251565404236316680908203125";
    // The digits so far are exactly 1 + 2^-53, a tie. The final 1 tips it upwards, so a parser
    // that drops far digits must remember that one of them was not zero, or it would round to 1.0.
    justAbove += std::string(1000, '0') + "1";
    double d = 0;
    ASSERT_TRUE(NumberParser::TryParse(justAbove, d));
    EXPECT_EQ(d, std::nextafter(1.0, 2.0));
    const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
    ASSERT_TRUE(NumberParser::TryParse(halfway, d));
    EXPECT_EQ(d, 1.0);  // ties go to even
    const std::string manyDigits(5000, '9');
    EXPECT_FALSE(NumberParser::TryParse(manyDigits, d));  // 1e5000 overflows
    std::int32_t i = 0;
    // The same text must fail as an integer too, without its 5000 digits wrapping into range.
    EXPECT_FALSE(NumberParser::TryParse(manyDigits, i));
}

TEST(NumberParserTest, RoundTripFormatReadsBackBitForBit) {
    // Chosen for the edges: the smallest subnormal, the largest double, and 9007199254740993,
    // which is 2^53 + 1 and already rounds to 2^53 as a literal. The test compares with that
    // stored value.
    const double doubles[] = {
        0.1,        1.0 / 3.0,          2.0 / 3.0, 1e-300, 5e-324, 1.7976931348623157e308,
        123456.789, 9007199254740993.0, 1e23};
    for (double value : doubles) {
        double back = 0;
        const std::string text = NumberFormatter::ToString(value, "R");
        // A failed parse ends the test, since back would hold no result to compare.
        ASSERT_TRUE(NumberParser::TryParse(text, back)) << text;
        EXPECT_EQ(back, value) << text;
    }
    const float floats[] = {0.1f, 1.0f / 3.0f, 1e-45f, 3.4028235e38f, 16777217.0f, -7.006492e-45f};
    for (float value : floats) {
        float back = 0;
        const std::string text = NumberFormatter::ToString(value, "R");
        // Read straight into a float, because the text has only the digits that single out a
        // float. The double nearest to it can differ from the float widened to double.
        ASSERT_TRUE(NumberParser::TryParse(text, back)) << text;
        EXPECT_EQ(back, value) << text;
    }
}

TEST(NumberParserTest, CustomSymbolsAndAnyStyle) {
    NumberFormatInfo info;
    // The two separators trade places, so the point now groups digits and the comma starts the
    // decimals.
    info.decimalSeparator = ",";
    info.groupSeparator = ".";
    double d = 0;
    EXPECT_TRUE(NumberParser::TryParse("1.234,5", d, NumberStyles::Any, info));
    EXPECT_EQ(d, 1234.5);
    // Parentheses and a trailing minus are two more ways to write a negative number, and both give
    // -2.5.
    EXPECT_TRUE(NumberParser::TryParse("(2,5)", d, NumberStyles::Any, info));
    EXPECT_EQ(d, -2.5);
    EXPECT_TRUE(NumberParser::TryParse("2,5-", d, NumberStyles::Any, info));
    EXPECT_EQ(d, -2.5);
}

TEST(NumberParserTest, InvalidStylesAreProgrammingErrors) {
    double d = 0;
    std::int32_t i = 0;
    // The text is valid in itself, so only the style can cause the exception. Even TryParse throws
    // here, as a wrong style is the caller's mistake and not bad input.
    EXPECT_THROW(NumberParser::TryParse("1", d, NumberStyles::HexNumber), ArgumentException);
    EXPECT_THROW(
        NumberParser::TryParse("1", i, NumberStyles::HexNumber | NumberStyles::AllowLeadingSign),
        ArgumentException);
    // A bit that belongs to no style is refused and not ignored.
    EXPECT_THROW(NumberParser::TryParse("1", i, static_cast<NumberStyles>(4096)),
                 ArgumentException);
}

}  // namespace
}  // namespace engine
