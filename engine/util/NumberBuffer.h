#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A finite number as decimal digits: value = 0.d1 d2 d3 ... x 10^scale, with no leading and no
// trailing zero digits (zero has no digits). Formatting rounds and lays out these digits;
// parsing collects them before converting to a binary type.
struct NumberBuffer {
    std::string digits;
    int scale = 0;
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
    // Keep the first `count` digits, rounding half away from zero; a number that rounds to
    // zero loses its sign.
    void Round(int count);

    static NumberBuffer FromInteger(std::uint64_t magnitude, bool negative);
    // The value rounded to `precision` significant digits (finite values only).
    static NumberBuffer FromDouble(double value, int precision);
    // The fewest digits that read back as the same double (finite values only).
    static NumberBuffer ShortestFromDouble(double value);
    // The fewest digits that read back as the same float (finite values only).
    static NumberBuffer ShortestFromFloat(float value);
};

}  // namespace engine
