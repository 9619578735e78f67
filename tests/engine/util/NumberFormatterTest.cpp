/*
 * Pins down the exact text NumberFormatter::ToString gives for integers, floats and doubles. Most
 * checks are rows of value, format and expected text, run through one loop per number type, with
 * the row printed on failure. The format is either a standard specifier, a letter with an optional
 * precision, or a custom picture made of digit places and literals. Later tests cover what the
 * tables leave out: non-finite values, replaced separators, rejected specifiers and very large
 * scaling.
 */
#include "engine/util/NumberFormatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// The value is 64 bits wide so that one table can serve both integer widths. A row must therefore
// expect the same text for int32 and int64.
struct IntCase {
    std::int64_t value;
    const char* format;
    const char* expected;
};

TEST(NumberFormatterTest, IntegersInStandardAndCustomFormats) {
    // G turns scientific once the exponent reaches the precision: 12345 has exponent 4, so G2
    // gives 1.2E+04 but G5 gives 12345. In a picture, semicolons part the positive, negative and
    // zero sections. The negative section replaces the minus sign, so -5 gives (5), but when it is
    // empty the first section is used and the sign returns. Commas after the last digit place
    // divide by 1000 each: 1234567 with one becomes 1234.567, rounded and grouped as 1,235.
    const IntCase cases[] = {
        {0, "", "0"},
        {42, "", "42"},
        {-42, "G", "-42"},
        {2147483647, "", "2147483647"},
        {-2147483648LL, "", "-2147483648"},
        {7, "D2", "07"},
        {-7, "D3", "-007"},
        {123, "D1", "123"},
        {123, "d5", "00123"},
        {1234567, "N", "1,234,567.00"},
        {1234567, "N0", "1,234,567"},
        {-1234, "N1", "-1,234.0"},
        {999, "N0", "999"},
        {1234, "F", "1234.00"},
        {1234, "F0", "1234"},
        {-5, "F3", "-5.000"},
        {255, "X", "FF"},
        {255, "x", "ff"},
        {255, "X4", "00FF"},
        {10, "x2", "0a"},
        {12345, "E", "1.234500E+004"},
        {12345, "e2", "1.23e+004"},
        {12345, "G2", "1.2E+04"},
        {12345, "G5", "12345"},
        {5, "P", "500.00 %"},
        {-1, "P0", "-100 %"},
        {42, "R", "42"},
        {1234567, "#,##0", "1,234,567"},
        {-1234567, "#,##0", "-1,234,567"},
        {0, "#,##0", "0"},
        {5, "00", "05"},
        {123, "00", "123"},
        {5, "0.00", "5.00"},
        {0, "#", ""},
        {5, "0;(0);zero", "5"},
        {-5, "0;(0);zero", "(5)"},
        {0, "0;(0);zero", "zero"},
        {-5, "0;;zero", "-5"},
        {1234567, "#,##0,K", "1,235K"},
        {1234567, "0,,", "1"},
        {42, "'#'0", "#42"},
        {42, "\\#0", "#42"},
        {42, "0 pts", "42 pts"},
        {1, "0%", "100%"},
        {12345, "0.0E+00", "1.2E+04"},
        {12345, "0.0e0", "1.2e4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormatter::ToString(c.value, c.format), c.expected)
            << c.value << " with \"" << c.format << "\"";
        // The cast below would change a value outside this range, so such a row runs as int64
        // only.
        if (c.value >= std::numeric_limits<std::int32_t>::min() &&
            c.value <= std::numeric_limits<std::int32_t>::max()) {
            EXPECT_EQ(NumberFormatter::ToString(static_cast<std::int32_t>(c.value), c.format),
                      c.expected)
                << "int32 " << c.value << " with \"" << c.format << "\"";
        }
    }
    // Hex shows the two's complement bits at the width of the type, eight digits here and sixteen
    // below, which is why -1 cannot sit in the shared table.
    EXPECT_EQ(NumberFormatter::ToString(std::int32_t{-1}, "X"), "FFFFFFFF");
    EXPECT_EQ(NumberFormatter::ToString(std::int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(NumberFormatter::ToString(std::numeric_limits<std::uint64_t>::max()),
              "18446744073709551615");
    // The magnitude of this value is one more than the largest int64, so it cannot be found by
    // negating within the same type.
    EXPECT_EQ(NumberFormatter::ToString(std::numeric_limits<std::int64_t>::min(), "N0"),
              "-9,223,372,036,854,775,808");
    // Above the int32 maximum, so the value must stay unsigned; its ten digits are padded to
    // twelve.
    EXPECT_EQ(NumberFormatter::ToString(std::uint32_t{4000000000u}, "D12"), "004000000000");
}

// Serves the float and the double test. The float test casts the value down first, the double test
// uses it as it is.
struct FloatCase {
    double value;
    const char* format;
    const char* expected;
};

TEST(NumberFormatterTest, FloatsUseSevenSignificantDigits) {
    // With seven digits 1234567 (exponent 6) stays plain and 12345678 (exponent 7) turns
    // scientific. R instead gives as many digits as reading back needs, eight for 16777216. Ties
    // round away from zero, so 2.5 becomes 3. The sign and the section are settled after rounding:
    // -0.04 at one decimal is zero, so it loses its minus and takes the zero section.
    const FloatCase cases[] = {
        {0.1, "", "0.1"},
        {1.0, "", "1"},
        {-2.5, "", "-2.5"},
        {1.0 / 3.0, "", "0.3333333"},
        {123456789.0, "", "1.234568E+08"},
        {1234567.0, "", "1234567"},
        {12345678.0, "", "1.234568E+07"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {3.4028234663852886e38, "", "3.402823E+38"},
        {1e-45, "", "1.401298E-45"},
        {-0.0, "", "0"},
        {16777216.0, "R", "1.6777216E+07"},
        {0.1, "R", "0.1"},
        {1.0 / 3.0, "R", "0.33333334"},
        {2.5, "F0", "3"},
        {0.125, "F2", "0.13"},
        {-0.001, "F2", "0.00"},
        {1234.5678, "N2", "1,234.57"},
        {0.5, "P0", "50 %"},
        {0.1234, "P1", "12.3 %"},
        {1.5, "E2", "1.50E+000"},
        {1.0 / 3.0, "G3", "0.333"},
        {1.0 / 3.0, "G9", "0.333333343"},
        {3.14159, "0.00", "3.14"},
        {-3.14159, "0.0", "-3.1"},
        {-0.04, "0.0", "0.0"},
        {-0.04, "0.0;minus;zero", "zero"},
        {0.5, "#.##", ".5"},
        {0.0, "0.##", "0"},
        {1234.5, "#,##0.0", "1,234.5"},
    };
    for (const auto& c : cases) {
        // The cast rounds to the nearest float before formatting, so 1e-45 becomes the smallest
        // subnormal float and prints as 1.401298E-45.
        EXPECT_EQ(NumberFormatter::ToString(static_cast<float>(c.value), c.format), c.expected)
            << c.value << " with \"" << c.format << "\"";
    }
}

TEST(NumberFormatterTest, DoublesUseFifteenSignificantDigits) {
    // Fifteen digits hide the binary error of 0.1 + 0.2, while R shows it. Fixed formats round the
    // short decimal form and not the stored binary value: 1.005 is held as slightly less than
    // 1.005, yet F2 gives 1.01. Asking for more digits, as G17 and E16 do, brings out the stored
    // value.
    const FloatCase cases[] = {
        {0.1, "", "0.1"},
        {0.1 + 0.2, "", "0.3"},
        {1.0 / 3.0, "", "0.333333333333333"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {1e-5, "", "1E-05"},
        {1.5e300, "", "1.5E+300"},
        {-1.5e-300, "g", "-1.5e-300"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {1.0 / 3.0, "R", "0.3333333333333333"},
        {1e21, "R", "1E+21"},
        {1.005, "F2", "1.01"},
        {2.675, "F2", "2.68"},
        {1e20, "F0", "100000000000000000000"},
        {1e20, "N0", "100,000,000,000,000,000,000"},
        {123.456, "E", "1.234560E+002"},
        {0.1, "G17", "0.10000000000000001"},
        {0.1, "E16", "1.0000000000000001E-001"},
        {0.0, "E2", "0.00E+000"},
        {1e-10, "F3", "0.000"},
        {0.000123, "0.00E+0", "1.23E-4"},
        {5e-324, "R", "5E-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormatter::ToString(c.value, c.format), c.expected)
            << c.value << " with \"" << c.format << "\"";
    }
}

TEST(NumberFormatterTest, NonFiniteValuesUseTheirSymbols) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NumberFormatter::ToString(inf), "Infinity");
    // Neither a precision nor a picture applies to a non-finite value; the symbol comes out alone.
    EXPECT_EQ(NumberFormatter::ToString(-inf, "F2"), "-Infinity");
    EXPECT_EQ(NumberFormatter::ToString(std::numeric_limits<float>::quiet_NaN(), "0.00"), "NaN");
}

TEST(NumberFormatterTest, CustomSymbolsReplaceTheInvariantOnes) {
    NumberFormatInfo info;
    info.groupSeparator = " ";
    info.decimalSeparator = ",";
    EXPECT_EQ(NumberFormatter::ToString(std::int32_t{-1234567}, "N0", info), "-1 234 567");
    // The comma in the picture is syntax for grouping and stays a comma whatever the symbols are.
    // Only the output takes the separator from info.
    EXPECT_EQ(NumberFormatter::ToString(std::int32_t{9999999}, "#,##0", info), "9 999 999");
    EXPECT_EQ(NumberFormatter::ToString(2.5, "F1", info), "2,5");
    info.groupSeparator = "\xE2\x80\x89";  // thin space, several bytes long
    // The expected text is split in two because a hex escape takes in every hex digit after it,
    // and 234 would become part of the last byte.
    EXPECT_EQ(NumberFormatter::ToString(std::int32_t{1234}, "N0", info),
              "1\xE2\x80\x89"
              "234");
}

TEST(NumberFormatterTest, BadSpecifiersThrowFormatException) {
    // A lone letter with at most two digits is read as a standard specifier, so an unknown letter
    // is an error and not literal text.
    const char* bad[] = {"Q", "Z2", "J99"};
    for (const char* format : bad) {
        EXPECT_THROW(NumberFormatter::ToString(std::int32_t{1}, format), FormatException) << format;
        EXPECT_THROW(NumberFormatter::ToString(1.0, format), FormatException) << format;
    }
    // D and X are defined for integers only, so floating-point values are refused even when,
    // unlike here, they are whole.
    EXPECT_THROW(NumberFormatter::ToString(1.5f, "D2"), FormatException);
    EXPECT_THROW(NumberFormatter::ToString(1.5, "X"), FormatException);
    // Three digits after the letter make it a custom format of literal characters.
    EXPECT_EQ(NumberFormatter::ToString(std::int32_t{5}, "D100"), "D105");
    // Unterminated quotes and trailing escapes end the picture instead of reading past it.
    EXPECT_EQ(NumberFormatter::ToString(std::int32_t{5}, "0'abc"), "5abc");
    EXPECT_EQ(NumberFormatter::ToString(std::int32_t{5}, "0\\"), "5");
    // An E starts an exponent only when a zero follows it, with or without a sign between.
    // Otherwise it is copied as a literal.
    EXPECT_EQ(NumberFormatter::ToString(std::int32_t{5}, "0E"), "5E");
    EXPECT_EQ(NumberFormatter::ToString(std::int32_t{5}, "0E+"), "5E+");
}

TEST(NumberFormatterTest, HugeScalingStaysBounded) {
    // Each percent sign multiplies by 100, so 3000 of them scale 1 to 10^6000. Written in full
    // that is 6001 digits and 3000 signs, 9001 characters, which fits the limit below.
    const std::string percents(3000, '%');
    const std::string out = NumberFormatter::ToString(std::int32_t{1}, "0" + percents);
    EXPECT_EQ(out.substr(0, 2), "10");
    EXPECT_LT(out.size(), 20000u);
    // One digit, the decimal point and 99 decimals make 101 characters.
    EXPECT_EQ(NumberFormatter::ToString(std::int32_t{1}, "F99").size(), 101u);
}

}  // namespace
}  // namespace engine
