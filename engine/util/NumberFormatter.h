#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/NumberFormatInfo.h"

namespace engine {

// Writes numbers as text with the invariant culture's rules (or the given symbols), never the
// process locale.
//
// Standard formats: a letter and an optional precision 0..99.
//   "D"/"Dn"  integers: at least n digits          "X"/"x"/"Xn"  integers: hexadecimal
//   "F"/"Fn"  fixed, n decimals (default 2)        "N"/"Nn"  fixed with digit groups
//   "E"/"En"  1.234560E+003 (default 6 decimals)   "P"/"Pn"  x100, "12.34 %"
//   "G"/"Gn"  general: n significant digits, the shortest of fixed or 1.5E+20 form; without n,
//             7 digits for float, 15 for double, all digits for integers
//   "R"       the shortest text that reads back as the same float or double
// Any other format is a custom format ("0.00", "#,##0", "00", "0.0%", "0;(0);zero", quoted
// literals, '\' escapes, "0.0E+00"). An empty format is "G". An unknown standard letter, or one
// that does not apply to the type ("D" for a float), raises FormatException.
//
// Floats are first rounded to 7 significant digits and doubles to 15 (9 and 17 when a format
// asks for more), then midpoints of that decimal text round away from zero: 0.125 with "F2"
// gives "0.13". NaN and infinities give the symbols of NumberFormatInfo.
class NumberFormatter {
  public:
    static std::string ToString(std::int32_t value, std::string_view format = {},
                                const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static std::string ToString(std::int64_t value, std::string_view format = {},
                                const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static std::string ToString(std::uint32_t value, std::string_view format = {},
                                const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static std::string ToString(std::uint64_t value, std::string_view format = {},
                                const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static std::string ToString(float value, std::string_view format = {},
                                const NumberFormatInfo& info = NumberFormatInfo::Invariant());
    static std::string ToString(double value, std::string_view format = {},
                                const NumberFormatInfo& info = NumberFormatInfo::Invariant());
};

}  // namespace engine
