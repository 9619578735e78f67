#pragma once

#include <cstdint>
#include <string_view>

#include "engine/util/NumberFormatInfo.h"

namespace engine {

// Which parts a number text may have, as flags.
enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,
    AllowHexSpecifier = 512,
    // White space around, a leading sign and digits.
    Integer = 7,
    // White space around and hexadecimal digits (the result is the bit pattern).
    HexNumber = 515,
    // Integer plus a trailing sign, a decimal point and group separators.
    Number = 111,
    // Integer plus a decimal point and an exponent.
    Float = 167,
    // Everything but the exponent and hexadecimal.
    Currency = 383,
    // Everything but hexadecimal.
    Any = 511,
};

constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

// Reads numbers from text with the invariant culture's rules (or the given symbols), never the
// process locale. White space is tab, line feed, vertical tab, form feed, carriage return and
// space. TryParse returns false on malformed text and on values outside the type's range; Parse
// raises FormatException or OverflowException for them. Integers accept a decimal point only
// with the style for it, and then only when every decimal is zero ("1.0" is 1, "1.5" overflows).
// Floats read "NaN", "Infinity" and "-Infinity"; finite texts beyond the type's range overflow,
// texts below its smallest magnitude give zero. Styles combining hexadecimal with anything but
// white space, or hexadecimal for floats, raise ArgumentException.
class NumberParser {
  public:
    static bool TryParse(std::string_view text, std::int32_t& result,
                         NumberStyles styles = NumberStyles::Integer,
                         const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static bool TryParse(std::string_view text, std::int64_t& result,
                         NumberStyles styles = NumberStyles::Integer,
                         const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static bool TryParse(std::string_view text, std::uint32_t& result,
                         NumberStyles styles = NumberStyles::Integer,
                         const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static bool TryParse(std::string_view text, std::uint64_t& result,
                         NumberStyles styles = NumberStyles::Integer,
                         const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static bool TryParse(std::string_view text, float& result,
                         NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                         const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static bool TryParse(std::string_view text, double& result,
                         NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                         const NumberFormatInfo& info = NumberFormatInfo::Invariant());

    static std::int32_t ParseInt32(std::string_view text,
                                   NumberStyles styles = NumberStyles::Integer,
                                   const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static std::int64_t ParseInt64(std::string_view text,
                                   NumberStyles styles = NumberStyles::Integer,
                                   const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static std::uint32_t ParseUInt32(std::string_view text,
                                     NumberStyles styles = NumberStyles::Integer,
                                     const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static std::uint64_t ParseUInt64(std::string_view text,
                                     NumberStyles styles = NumberStyles::Integer,
                                     const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static float ParseSingle(std::string_view text,
                             NumberStyles styles = NumberStyles::Float |
                                                   NumberStyles::AllowThousands,
                             const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static double ParseDouble(std::string_view text,
                              NumberStyles styles = NumberStyles::Float |
                                                    NumberStyles::AllowThousands,
                              const NumberFormatInfo& info = NumberFormatInfo::Invariant());
};

}  // namespace engine
