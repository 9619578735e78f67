#pragma once

#include <string>

namespace engine {

// The symbols numbers are written and read with. The default is the invariant culture: '.' as
// decimal point, ',' between groups of three digits, "NaN", "Infinity", "-Infinity". Nothing
// here ever depends on the process locale.
struct NumberFormatInfo {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    // Digits per group; 0 writes no separators.
    int groupSize = 3;
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\xE2\x80\xB0";
    std::string currencySymbol = "\xC2\xA4";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
    // Decimals of "N" and "P" without a precision.
    int numberDecimalDigits = 2;
    int percentDecimalDigits = 2;

    // Return the shared invariant-culture symbols.
    static const NumberFormatInfo& Invariant();
};

}  // namespace engine
