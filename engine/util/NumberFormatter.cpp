#include "engine/util/NumberFormatter.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/util/Exceptions.h"
#include "engine/util/NumberBuffer.h"

namespace engine {
namespace {

constexpr int kMaxPrecision = 99;

struct StandardFormat {
    char letter = 'G';
    int precision = -1;  // -1: none given
};

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A letter followed by at most two digits is a standard format; anything else is custom.
bool ParseStandard(std::string_view format, StandardFormat& out) {
    if (format.empty()) {
        out = StandardFormat{};
        return true;
    }
    if (!IsAsciiLetter(format[0]) || format.size() > 3) return false;
    int precision = -1;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (!IsDigit(format[i])) return false;
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    }
    out.letter = format[0];
    out.precision = precision;
    return true;
}

[[noreturn]] void ThrowBadSpecifier(std::string_view format, const char* type) {
    throw FormatException("Format specifier \"" + std::string(format) + "\" is invalid for " +
                          type);
}

void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign,
                    const NumberFormatInfo& info) {
    out += expChar;
    if (value < 0) {
        out += info.negativeSign;
        value = -value;
    } else if (positiveSign) {
        out += info.positiveSign;
    }
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const int written = static_cast<int>(result.ptr - buffer);
    if (written < minDigits) out.append(static_cast<std::size_t>(minDigits - written), '0');
    out.append(buffer, result.ptr);
}

// Insert group separators into a run of integer digits.
void AppendGrouped(std::string& out, const std::string& integerDigits,
                   const NumberFormatInfo& info) {
    const int size = static_cast<int>(integerDigits.size());
    const int group = info.groupSize;
    for (int i = 0; i < size; ++i) {
        if (group > 0 && i > 0 && (size - i) % group == 0) out += info.groupSeparator;
        out += integerDigits[static_cast<std::size_t>(i)];
    }
}

class DigitReader {
  public:
    explicit DigitReader(const NumberBuffer& nb) : digits_(nb.digits) {}
    bool HasMore() const { return next_ < digits_.size(); }
    char Next() { return next_ < digits_.size() ? digits_[next_++] : '0'; }

  private:
    const std::string& digits_;
    std::size_t next_ = 0;
};

void AppendFixed(std::string& out, const NumberBuffer& nb, int decimals, bool grouped,
                 const NumberFormatInfo& info) {
    DigitReader dig(nb);
    int digPos = nb.scale;
    if (digPos > 0) {
        std::string integerDigits;
        for (int i = 0; i < digPos; ++i)
            integerDigits += dig.Next();
        if (grouped) {
            AppendGrouped(out, integerDigits, info);
        } else {
            out += integerDigits;
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += info.decimalSeparator;
        if (digPos < 0) {
            const int zeros = std::min(-digPos, decimals);
            out.append(static_cast<std::size_t>(zeros), '0');
            decimals -= zeros;
        }
        while (decimals-- > 0)
            out += dig.Next();
    }
}

void AppendScientific(std::string& out, const NumberBuffer& nb, int digits, char expChar,
                      const NumberFormatInfo& info) {
    DigitReader dig(nb);
    out += dig.Next();
    if (digits != 1) out += info.decimalSeparator;
    while (--digits > 0)
        out += dig.Next();
    const int exponent = nb.IsZero() ? 0 : nb.scale - 1;
    AppendExponent(out, exponent, expChar, 3, true, info);
}

void AppendGeneral(std::string& out, const NumberBuffer& nb, int maxDigits, char expChar,
                   const NumberFormatInfo& info) {
    DigitReader dig(nb);
    int digPos = nb.scale;
    bool scientific = false;
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    if (digPos > 0) {
        do {
            out += dig.Next();
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (dig.HasMore() || digPos < 0) {
        out += info.decimalSeparator;
        for (; digPos < 0; ++digPos)
            out += '0';
        while (dig.HasMore())
            out += dig.Next();
    }
    if (scientific) AppendExponent(out, nb.scale - 1, expChar, 2, true, info);
}

// Lay out the digits by one of the letters F N E G P (R is G over the shortest digits).
std::string FormatStandard(NumberBuffer nb, StandardFormat spec, int typePrecision,
                           std::string_view format, const char* type,
                           const NumberFormatInfo& info) {
    std::string out;
    int precision = spec.precision;
    switch (ToUpper(spec.letter)) {
        case 'F':
        case 'N': {
            if (precision < 0) precision = info.numberDecimalDigits;
            nb.Round(nb.scale + precision);
            if (nb.negative) out += info.negativeSign;
            AppendFixed(out, nb, precision, ToUpper(spec.letter) == 'N', info);
            return out;
        }
        case 'E': {
            if (precision < 0) precision = 6;
            ++precision;
            nb.Round(precision);
            if (nb.negative) out += info.negativeSign;
            AppendScientific(out, nb, precision, spec.letter == 'e' ? 'e' : 'E', info);
            return out;
        }
        case 'G': {
            if (precision < 1) precision = typePrecision;
            nb.Round(precision);
            if (nb.negative) out += info.negativeSign;
            AppendGeneral(out, nb, precision, spec.letter == 'g' ? 'e' : 'E', info);
            return out;
        }
        case 'R': {
            if (nb.negative) out += info.negativeSign;
            AppendGeneral(out, nb, typePrecision, 'E', info);
            return out;
        }
        case 'P': {
            if (precision < 0) precision = info.percentDecimalDigits;
            if (!nb.IsZero()) nb.scale += 2;
            nb.Round(nb.scale + precision);
            if (nb.negative) out += info.negativeSign;
            AppendFixed(out, nb, precision, true, info);
            out += ' ';
            out += info.percentSymbol;
            return out;
        }
        default:
            ThrowBadSpecifier(format, type);
    }
}

// Return where section `index` (0 positive, 1 negative, 2 zero) of a custom format starts;
// a missing or empty section falls back to the first.
std::size_t FindSection(std::string_view format, int index) {
    if (index == 0) return 0;
    std::size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        if (ch == '\'' || ch == '"') {
            while (src < format.size() && format[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < format.size()) ++src;
        } else if (ch == ';') {
            if (--index != 0) continue;
            if (src < format.size() && format[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

bool StartsWithAt(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// The picture of one custom section, measured before any digit is written.
struct Picture {
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = 0x7FFFFFFF;
    int lastDigit = 0;
    bool scientific = false;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    std::int64_t scaleAdjust = 0;
};

Picture MeasureSection(std::string_view format, std::size_t section) {
    Picture pic;
    std::size_t src = section;
    while (src < format.size() && format[src] != ';') {
        const char ch = format[src++];
        switch (ch) {
            case '#':
                pic.digitCount++;
                break;
            case '0':
                if (pic.firstDigit == 0x7FFFFFFF) pic.firstDigit = pic.digitCount;
                pic.digitCount++;
                pic.lastDigit = pic.digitCount;
                break;
            case '.':
                if (pic.decimalPos < 0) pic.decimalPos = pic.digitCount;
                break;
            case ',':
                if (pic.digitCount > 0 && pic.decimalPos < 0) {
                    if (pic.thousandPos >= 0) {
                        if (pic.thousandPos == pic.digitCount) {
                            pic.thousandCount++;
                            break;
                        }
                        pic.thousandSeps = true;
                    }
                    pic.thousandPos = pic.digitCount;
                    pic.thousandCount = 1;
                }
                break;
            case '%':
                pic.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < format.size()) ++src;
                break;
            case 'E':
            case 'e':
                if ((src < format.size() && format[src] == '0') ||
                    (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') &&
                     format[src + 1] == '0')) {
                    ++src;
                    while (src < format.size() && format[src] == '0')
                        ++src;
                    pic.scientific = true;
                }
                break;
            default:
                if (StartsWithAt(format, src - 1, kPerMille)) {
                    pic.scaleAdjust += 3;
                    src += kPerMille.size() - 1;
                }
                break;
        }
    }
    if (pic.decimalPos < 0) pic.decimalPos = pic.digitCount;
    if (pic.thousandPos >= 0) {
        if (pic.thousandPos == pic.decimalPos) {
            pic.scaleAdjust -= pic.thousandCount * 3;
        } else {
            pic.thousandSeps = true;
        }
    }
    return pic;
}

std::string FormatCustom(NumberBuffer nb, std::string_view format, const NumberFormatInfo& info) {
    std::size_t section = FindSection(format, nb.IsZero() ? 2 : nb.negative ? 1 : 0);
    Picture pic;
    for (;;) {
        pic = MeasureSection(format, section);
        if (!nb.IsZero()) {
            // Percent signs and scaling commas move the decimal point; bound the result so a
            // format full of them cannot overflow the scale.
            const std::int64_t scaled = nb.scale + pic.scaleAdjust;
            nb.scale = static_cast<int>(
                std::max<std::int64_t>(-100000, std::min<std::int64_t>(100000, scaled)));
            const int pos =
                pic.scientific ? pic.digitCount : nb.scale + pic.digitCount - pic.decimalPos;
            nb.Round(pos);
            if (nb.IsZero()) {
                const std::size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            nb.negative = false;
            nb.scale = 0;
        }
        break;
    }

    const int firstDigit = pic.firstDigit < pic.decimalPos ? pic.decimalPos - pic.firstDigit : 0;
    const int lastDigit = pic.lastDigit > pic.decimalPos ? pic.decimalPos - pic.lastDigit : 0;
    int digPos;
    int adjust;
    if (pic.scientific) {
        digPos = pic.decimalPos;
        adjust = 0;
    } else {
        digPos = std::max(nb.scale, pic.decimalPos);
        adjust = nb.scale - pic.decimalPos;
    }

    // Digit positions (counted from the decimal point) after which a group separator goes.
    std::vector<int> separatorPositions;
    if (pic.thousandSeps && info.groupSize > 0) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = std::max(firstDigit, totalDigits);
        for (int pos = info.groupSize; numDigits > pos; pos += info.groupSize) {
            separatorPositions.push_back(pos);
        }
    }
    int separatorIndex = static_cast<int>(separatorPositions.size()) - 1;
    auto maybeSeparator = [&](std::string& out) {
        if (pic.thousandSeps && digPos > 1 && separatorIndex >= 0 &&
            digPos == separatorPositions[static_cast<std::size_t>(separatorIndex)] + 1) {
            out += info.groupSeparator;
            --separatorIndex;
        }
    };

    std::string out;
    if (nb.negative && section == 0) out += info.negativeSign;
    bool decimalWritten = false;
    DigitReader dig(nb);
    bool scientific = pic.scientific;
    std::size_t src = section;
    while (src < format.size() && format[src] != ';') {
        const char ch = format[src++];
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // Integer digits beyond the picture's placeholders all go before the first one.
            while (adjust > 0) {
                out += dig.Next();
                maybeSeparator(out);
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char digit;
                if (adjust < 0) {
                    ++adjust;
                    digit = digPos <= firstDigit ? '0' : '\0';
                } else {
                    digit = dig.HasMore() ? dig.Next() : (digPos > lastDigit ? '0' : '\0');
                }
                if (digit != '\0') {
                    out += digit;
                    maybeSeparator(out);
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                if (lastDigit < 0 || (pic.decimalPos < pic.digitCount && dig.HasMore())) {
                    out += info.decimalSeparator;
                    decimalWritten = true;
                }
                break;
            case '%':
                out += info.percentSymbol;
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src] != ch)
                    out += format[src++];
                if (src < format.size()) ++src;
                break;
            case '\\':
                if (src < format.size()) out += format[src++];
                break;
            case 'E':
            case 'e': {
                bool positiveSign = false;
                if (scientific) {
                    if (src < format.size() && format[src] == '0') {
                    } else if (src + 1 < format.size() && format[src] == '+' &&
                               format[src + 1] == '0') {
                        positiveSign = true;
                        ++src;
                    } else if (src + 1 < format.size() && format[src] == '-' &&
                               format[src + 1] == '0') {
                        ++src;
                    } else {
                        out += ch;
                        break;
                    }
                    int minDigits = 0;
                    while (src < format.size() && format[src] == '0') {
                        ++minDigits;
                        ++src;
                    }
                    minDigits = std::min(minDigits, 10);
                    const int exponent = nb.IsZero() ? 0 : nb.scale - pic.decimalPos;
                    AppendExponent(out, exponent, ch, minDigits, positiveSign, info);
                    scientific = false;
                } else {
                    out += ch;
                    if (src < format.size() && (format[src] == '+' || format[src] == '-')) {
                        out += format[src++];
                    }
                    while (src < format.size() && format[src] == '0')
                        out += format[src++];
                }
                break;
            }
            default:
                if (StartsWithAt(format, src - 1, kPerMille)) {
                    out += info.perMilleSymbol;
                    src += kPerMille.size() - 1;
                } else {
                    out += ch;
                }
                break;
        }
    }
    return out;
}

std::string FormatInteger(std::uint64_t magnitude, bool negative, std::uint64_t rawBits,
                          int typePrecision, std::string_view format, const char* type,
                          const NumberFormatInfo& info) {
    StandardFormat spec;
    if (!ParseStandard(format, spec)) {
        return FormatCustom(NumberBuffer::FromInteger(magnitude, negative), format, info);
    }
    const char upper = ToUpper(spec.letter);
    if (upper == 'D' || upper == 'R' || (upper == 'G' && spec.precision <= 0)) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
        const int written = static_cast<int>(result.ptr - buffer);
        std::string out;
        if (negative) out += info.negativeSign;
        if (upper == 'D' && written < spec.precision) {
            out.append(static_cast<std::size_t>(spec.precision - written), '0');
        }
        out.append(buffer, result.ptr);
        return out;
    }
    if (upper == 'X') {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, rawBits, 16);
        std::string out;
        const int written = static_cast<int>(result.ptr - buffer);
        if (written < spec.precision) {
            out.append(static_cast<std::size_t>(spec.precision - written), '0');
        }
        for (const char* p = buffer; p != result.ptr; ++p) {
            out += spec.letter == 'X' ? ToUpper(*p) : *p;
        }
        return out;
    }
    return FormatStandard(NumberBuffer::FromInteger(magnitude, negative), spec, typePrecision,
                          format, type, info);
}

std::string FormatFloating(double value, bool isFloat, std::string_view format,
                           const NumberFormatInfo& info) {
    const char* type = isFloat ? "a float" : "a double";
    StandardFormat spec;
    const bool standard = ParseStandard(format, spec);
    const char upper = standard ? ToUpper(spec.letter) : '\0';
    if (standard && (upper == 'D' || upper == 'X')) ThrowBadSpecifier(format, type);
    if (std::isnan(value)) return info.nanSymbol;
    if (std::isinf(value)) {
        return value > 0 ? info.positiveInfinitySymbol : info.negativeInfinitySymbol;
    }
    const int typePrecision = isFloat ? 7 : 15;
    NumberBuffer nb;
    if (upper == 'R') {
        nb = isFloat ? NumberBuffer::ShortestFromFloat(static_cast<float>(value))
                     : NumberBuffer::ShortestFromDouble(value);
    } else {
        int precision = typePrecision;
        // Formats asking for more digits than the type's usual precision get all it has.
        if (upper == 'E' && spec.precision > typePrecision - 1) precision = isFloat ? 9 : 17;
        if (upper == 'G' && spec.precision > typePrecision) precision = isFloat ? 9 : 17;
        nb = NumberBuffer::FromDouble(value, precision);
    }
    if (!standard) return FormatCustom(std::move(nb), format, info);
    return FormatStandard(std::move(nb), spec, typePrecision, format, type, info);
}

}  // namespace

std::string NumberFormatter::ToString(std::int32_t value, std::string_view format,
                                      const NumberFormatInfo& info) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                 : static_cast<std::uint64_t>(value);
    return FormatInteger(magnitude, negative, static_cast<std::uint32_t>(value), 10, format,
                         "an int", info);
}

std::string NumberFormatter::ToString(std::int64_t value, std::string_view format,
                                      const NumberFormatInfo& info) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return FormatInteger(magnitude, negative, static_cast<std::uint64_t>(value), 19, format,
                         "a long", info);
}

std::string NumberFormatter::ToString(std::uint32_t value, std::string_view format,
                                      const NumberFormatInfo& info) {
    return FormatInteger(value, false, value, 10, format, "a uint", info);
}

std::string NumberFormatter::ToString(std::uint64_t value, std::string_view format,
                                      const NumberFormatInfo& info) {
    return FormatInteger(value, false, value, 20, format, "a ulong", info);
}

std::string NumberFormatter::ToString(float value, std::string_view format,
                                      const NumberFormatInfo& info) {
    return FormatFloating(value, true, format, info);
}

std::string NumberFormatter::ToString(double value, std::string_view format,
                                      const NumberFormatInfo& info) {
    return FormatFloating(value, false, format, info);
}

}  // namespace engine
