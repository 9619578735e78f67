/*
 * Turns integers and floating values into normalized decimal digits and rounds them. The floating
 * conversions let std::to_chars print scientific text into a local buffer and hand it to
 * FromScientific, while FromInteger takes the digits directly. Both paths strip trailing zeros and
 * leave zero with no digits, scale 0 and no sign, and Round keeps the same form.
 */
#include "engine/util/NumberBuffer.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {
namespace {

// Read "d.ddde+XX" as written by std::to_chars in scientific form.
NumberBuffer FromScientific(const char* first, const char* last, bool negative) {
    NumberBuffer nb;
    nb.negative = negative;
    const char* p = first;
    while (p != last && *p != 'e') {
        if (*p >= '0' && *p <= '9') nb.digits.push_back(*p);
        ++p;
    }
    int exponent = 0;
    if (p != last) {
        ++p;
        // std::from_chars accepts a minus but no plus, so the plus is skipped here.
        if (p != last && *p == '+') ++p;
        std::from_chars(p, last, exponent);
    }
    // One digit stands before the point in the text but none in the buffer's form: 1.25e+02
    // becomes digits 125 with scale 3.
    nb.scale = exponent + 1;
    while (!nb.digits.empty() && nb.digits.back() == '0')
        nb.digits.pop_back();
    if (nb.digits.empty()) {
        nb.scale = 0;
        nb.negative = false;
    }
    return nb;
}

}  // namespace

void NumberBuffer::Round(int count) {
    int kept = 0;
    const int size = static_cast<int>(digits.size());
    while (kept < count && kept < size)
        ++kept;
    if (kept == count && kept < size && digits[kept] >= '5') {
        // Trailing nines are cut as the carry moves left: 996 at scale 1 rounded to two digits
        // becomes digit 1 at scale 2, so 9.96 turns into 10.
        while (kept > 0 && digits[kept - 1] == '9')
            --kept;
        if (kept > 0) {
            digits[kept - 1]++;
        } else {
            ++scale;
            digits[0] = '1';
            kept = 1;
        }
    } else {
        while (kept > 0 && digits[kept - 1] == '0')
            --kept;
    }
    digits.resize(kept);
    if (kept == 0) {
        scale = 0;
        negative = false;
    }
}

NumberBuffer NumberBuffer::FromInteger(std::uint64_t magnitude, bool negative) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    NumberBuffer nb;
    if (magnitude == 0) return nb;
    nb.digits.assign(buffer, result.ptr);
    nb.scale = static_cast<int>(nb.digits.size());
    nb.negative = negative;
    while (nb.digits.back() == '0')
        nb.digits.pop_back();
    return nb;
}

NumberBuffer NumberBuffer::FromDouble(double value, int precision) {
    char buffer[64];
    const bool negative = std::signbit(value);
    // The precision of std::to_chars counts digits after the point, hence one less than the
    // significant digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, precision - 1);
    return FromScientific(buffer, result.ptr, negative);
}

NumberBuffer NumberBuffer::ShortestFromDouble(double value) {
    char buffer[64];
    const bool negative = std::signbit(value);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    return FromScientific(buffer, result.ptr, negative);
}

NumberBuffer NumberBuffer::ShortestFromFloat(float value) {
    char buffer[64];
    const bool negative = std::signbit(value);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    return FromScientific(buffer, result.ptr, negative);
}

}  // namespace engine
