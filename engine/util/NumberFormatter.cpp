/*
 * Turns integers and floating values into text under a format specifier. Each ToString overload
 * passes its value to FormatInteger or FormatFloating, where ParseStandard decides between a
 * letter with an optional precision and a custom picture. Plain and hexadecimal integers are
 * written straight from std::to_chars; other finite values become a NumberBuffer that is rounded
 * where needed and laid out after. FormatStandard does this by letter, while FormatCustom measures
 * the picture in ChooseSection and then writes it with CustomWriter. The sign is written after
 * rounding, so a value that rounds to zero shows no minus.
 */
#include "engine/util/NumberFormatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/util/Exceptions.h"
#include "engine/util/NumberBuffer.h"

namespace engine {
namespace {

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
    // Two digits are the limit: D10 is standard, while F100 is read as a custom picture. An
    // unknown letter still parses here and is turned down later by FormatStandard.
    if (!IsAsciiLetter(format[0]) || format.size() > 3) return false;
    int precision = -1;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (!IsDigit(format[i])) return false;
        // -1 marks a missing precision, so the first digit starts from 0: D12 goes from -1 to 1 to
        // 12, and F0 yields 0 instead of none.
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
        // Counts the digits still to come: in 1234567 six remain at index 1 and three at index 4,
        // giving 1,234,567. Testing the group size first avoids a division by zero when grouping
        // is off.
        if (group > 0 && i > 0 && (size - i) % group == 0) out += info.groupSeparator;
        out += integerDigits[static_cast<std::size_t>(i)];
    }
}

// Hands out the digits of a buffer in order, then zeros without end, which restores the trailing
// zeros the buffer drops: digits 12 at scale 4 read as 1200. It keeps a reference, so the buffer
// must outlive it.
class DigitReader {
  public:
    explicit DigitReader(const NumberBuffer& nb) : digits_(nb.digits) {}
    bool HasMore() const { return next_ < digits_.size(); }
    char Next() { return next_ < digits_.size() ? digits_[next_++] : '0'; }

  private:
    const std::string& digits_;
    std::size_t next_ = 0;
};

// Expects nb to be rounded to the wanted decimals already; surplus digits would just be cut off. A
// scale of zero or less means no integer digits, so a single 0 is written.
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
            // A negative scale counts zeros between the point and the first digit: 0.05 has digit
            // 5 at scale -1, so with three decimals one zero is written here and the reader
            // supplies 50, giving 0.050.
            const int zeros = std::min(-digPos, decimals);
            out.append(static_cast<std::size_t>(zeros), '0');
            decimals -= zeros;
        }
        while (decimals-- > 0)
            out += dig.Next();
    }
}

// The digits parameter counts all significant digits, the one before the point included, so a
// count of 1 writes no separator. 1234.5 rounded to three digits gives 1.23E+003.
void AppendScientific(std::string& out, const NumberBuffer& nb, int digits, char expChar,
                      const NumberFormatInfo& info) {
    DigitReader dig(nb);
    out += dig.Next();
    if (digits != 1) out += info.decimalSeparator;
    while (--digits > 0)
        out += dig.Next();
    // Zero has scale 0, which would otherwise show as exponent -1.
    const int exponent = nb.IsZero() ? 0 : nb.scale - 1;
    AppendExponent(out, exponent, expChar, 3, true, info);
}

void AppendGeneral(std::string& out, const NumberBuffer& nb, int maxDigits, char expChar,
                   const NumberFormatInfo& info) {
    DigitReader dig(nb);
    int digPos = nb.scale;
    bool scientific = false;
    // Fixed notation holds while the integer part fits maxDigits and at most three zeros follow
    // the point: 0.0001 has scale -3 and stays as it is, 0.00001 has scale -4 and becomes 1E-05.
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
std::string FormatStandard(NumberBuffer nb, StandardFormat standard, int typePrecision,
                           std::string_view format, const char* type,
                           const NumberFormatInfo& info) {
    std::string out;
    int precision = standard.precision;
    switch (ToUpper(standard.letter)) {
        case 'F':
        case 'N': {
            if (precision < 0) precision = info.numberDecimalDigits;
            // Keeping scale plus precision digits rounds at the last decimal shown: 12.345 has
            // scale 2, so F1 keeps three digits and writes 12.3. The sign is read afterwards
            // because Round clears it when nothing is left.
            nb.Round(nb.scale + precision);
            if (nb.negative) out += info.negativeSign;
            AppendFixed(out, nb, precision, ToUpper(standard.letter) == 'N', info);
            return out;
        }
        case 'E': {
            if (precision < 0) precision = 6;
            ++precision;
            nb.Round(precision);
            if (nb.negative) out += info.negativeSign;
            AppendScientific(out, nb, precision, standard.letter == 'e' ? 'e' : 'E', info);
            return out;
        }
        case 'G': {
            if (precision < 1) precision = typePrecision;
            nb.Round(precision);
            if (nb.negative) out += info.negativeSign;
            AppendGeneral(out, nb, precision, standard.letter == 'g' ? 'e' : 'E', info);
            return out;
        }
        case 'R': {
            if (nb.negative) out += info.negativeSign;
            AppendGeneral(out, nb, typePrecision, 'E', info);
            return out;
        }
        case 'P': {
            if (precision < 0) precision = info.percentDecimalDigits;
            // Raising the scale by two multiplies by 100 without touching the digits: 0.1234 under
            // P1 becomes 12.3 %.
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
    // Semicolons inside quotes or after a backslash do not split sections. In 0;;z index 1 finds
    // an empty section and returns 0, while index 2 returns 3.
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
    // Index of the first 0 placeholder; the large start value means none was seen.
    int firstDigit = 0x7FFFFFFF;
    // One past the index of the last 0 placeholder.
    int lastDigit = 0;
    bool scientific = false;
    // Placeholder count at the last comma that counted; thousandCount tells how many commas stood
    // there.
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
                    // Commas in a row raise the count; one at a new place proves the earlier one a
                    // group separator, since just the last run can touch the decimal point.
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
                // E counts as an exponent if a zero follows, with or without a sign between. The
                // zeros are consumed here so that they do not count as digit placeholders.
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
        // Commas right before the decimal point each divide by 1000, others ask for grouping: 0,,
        // shows 12345678 as 12, and #,##0, does both.
        if (pic.thousandPos == pic.decimalPos) {
            pic.scaleAdjust -= pic.thousandCount * 3;
        } else {
            pic.thousandSeps = true;
        }
    }
    return pic;
}

// Pick the section for the number's sign, scale and round the digits to the picture; a number
// that rounds to zero moves to the zero section. Return where the section starts.
std::size_t ChooseSection(NumberBuffer& nb, std::string_view format, Picture& pic) {
    std::size_t section = FindSection(format, nb.IsZero() ? 2 : nb.negative ? 1 : 0);
    // A second pass is needed when rounding leaves zero, as the zero section has a picture of its
    // own. With 0;(0);zero, -0.3 starts in the negative section, rounds to zero and ends as the
    // text zero.
    for (;;) {
        pic = MeasureSection(format, section);
        if (nb.IsZero()) {
            nb.negative = false;
            nb.scale = 0;
            return section;
        }
        // Percent signs and scaling commas move the decimal point; bound the result so a format
        // full of them cannot overflow the scale.
        const std::int64_t scaled = nb.scale + pic.scaleAdjust;
        nb.scale = static_cast<int>(std::clamp<std::int64_t>(scaled, -100000, 100000));
        // With an exponent each placeholder takes a significant digit; without one, just those
        // after the point limit the decimals, so 0.00 keeps two.
        nb.Round(pic.scientific ? pic.digitCount : nb.scale + pic.digitCount - pic.decimalPos);
        if (!nb.IsZero()) return section;
        const std::size_t zeroSection = FindSection(format, 2);
        if (zeroSection == section) return section;
        section = zeroSection;
    }
}

// Writes one section of a custom format over the rounded digits.
class CustomWriter {
  public:
    // The writer keeps references to the number, picture and symbols and a view of the format, so
    // they must outlive it. One writer serves one Write call, which uses up its digits and moves
    // its output away.
    CustomWriter(const NumberBuffer& nb, const Picture& pic, std::string_view format,
                 const NumberFormatInfo& info)
        : nb_(nb), pic_(pic), format_(format), info_(info), dig_(nb) {
        // Both are positions relative to the decimal point, with 1 for the units digit and 0 for
        // the first decimal: #,##0.00 gives firstDigit_ 1 and lastDigit_ -2, forcing one integer
        // digit and two decimals.
        firstDigit_ = pic.firstDigit < pic.decimalPos ? pic.decimalPos - pic.firstDigit : 0;
        lastDigit_ = pic.lastDigit > pic.decimalPos ? pic.decimalPos - pic.lastDigit : 0;
        if (pic.scientific) {
            digPos_ = pic.decimalPos;
            adjust_ = 0;
        } else {
            digPos_ = std::max(nb.scale, pic.decimalPos);
            // Positive: integer digits the picture has no room for. Negative: placeholders to pass
            // before the first digit of the number; 0.05 under 0.00 gives -2, so two of them write
            // zeros.
            adjust_ = nb.scale - pic.decimalPos;
        }
        scientific_ = pic.scientific;
        if (pic.thousandSeps && info.groupSize > 0) {
            // For a short number this drops the unused placeholders, so #,##0 applied to 12 gets
            // no separator.
            const int totalDigits = digPos_ + (adjust_ < 0 ? adjust_ : 0);
            const int numDigits = std::max(firstDigit_, totalDigits);
            for (int pos = info.groupSize; numDigits > pos; pos += info.groupSize) {
                separatorPositions_.push_back(pos);
            }
        }
        separatorIndex_ = static_cast<int>(separatorPositions_.size()) - 1;
    }

    std::string Write(std::size_t section) {
        // The first section also serves negative numbers that have no section of their own, so it
        // needs the sign; a negative section supplies its own text.
        if (nb_.negative && section == 0) out_ += info_.negativeSign;
        src_ = section;
        while (src_ < format_.size() && format_[src_] != ';')
            WriteNext(format_[src_++]);
        return std::move(out_);
    }

  private:
    void WriteNext(char ch) {
        if (adjust_ > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // Integer digits beyond the picture's placeholders all go before the first one.
            for (; adjust_ > 0; --adjust_) {
                out_ += dig_.Next();
                AfterDigit();
            }
        }
        switch (ch) {
            case '#':
            case '0':
                WritePlaceholder();
                break;
            case '.':
                // The point belongs where the integer digits end, so a further one is dropped. It
                // is written if decimals are forced or digits remain for a placeholder: 5 under
                // 0.## gives 5 without a point.
                if (digPos_ != 0 || decimalWritten_) break;
                if (lastDigit_ < 0 || (pic_.decimalPos < pic_.digitCount && dig_.HasMore())) {
                    out_ += info_.decimalSeparator;
                    decimalWritten_ = true;
                }
                break;
            case '%':
                out_ += info_.percentSymbol;
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src_ < format_.size() && format_[src_] != ch)
                    out_ += format_[src_++];
                if (src_ < format_.size()) ++src_;
                break;
            case '\\':
                if (src_ < format_.size()) out_ += format_[src_++];
                break;
            case 'E':
            case 'e':
                WriteExponent(ch);
                break;
            default:
                if (StartsWithAt(format_, src_ - 1, kPerMille)) {
                    out_ += info_.perMilleSymbol;
                    src_ += kPerMille.size() - 1;
                } else {
                    out_ += ch;
                }
                break;
        }
    }

    void WritePlaceholder() {
        char digit;
        if (adjust_ < 0) {
            ++adjust_;
            // A null character stands for an unused # placeholder: 5 under ### writes 5, while 7
            // under 000 writes 007.
            digit = digPos_ <= firstDigit_ ? '0' : '\0';
        } else {
            digit = dig_.HasMore() ? dig_.Next() : (digPos_ > lastDigit_ ? '0' : '\0');
        }
        if (digit != '\0') {
            out_ += digit;
            AfterDigit();
        } else {
            // The position moves on even when nothing is written, or later separators and the
            // decimal point would be misplaced.
            --digPos_;
        }
    }

    // Count the digit just written and put a group separator after it where one belongs.
    void AfterDigit() {
        // With separators due at 3 and 6, 1234567 gets one after the digits at positions 7 and 4.
        if (pic_.thousandSeps && digPos_ > 1 && separatorIndex_ >= 0 &&
            digPos_ == separatorPositions_[static_cast<std::size_t>(separatorIndex_)] + 1) {
            out_ += info_.groupSeparator;
            --separatorIndex_;
        }
        --digPos_;
    }

    bool At(std::size_t offset, char c) const {
        return src_ + offset < format_.size() && format_[src_ + offset] == c;
    }

    void WriteExponent(char ch) {
        if (!scientific_) {
            // Only the first exponent of a section is one; later ones are literal text.
            out_ += ch;
            if (At(0, '+') || At(0, '-')) out_ += format_[src_++];
            while (At(0, '0'))
                out_ += format_[src_++];
            return;
        }
        bool positiveSign = false;
        if ((At(0, '+') || At(0, '-')) && At(1, '0')) {
            positiveSign = At(0, '+');
            ++src_;
        } else if (!At(0, '0')) {
            out_ += ch;
            return;
        }
        int minDigits = 0;
        for (; At(0, '0'); ++src_)
            ++minDigits;
        // Makes up for the integer placeholders already filled: 1234.5 under 0.00E+00 has scale 4
        // and decimalPos 1, giving 1.23E+03.
        const int exponent = nb_.IsZero() ? 0 : nb_.scale - pic_.decimalPos;
        AppendExponent(out_, exponent, ch, std::min(minDigits, 10), positiveSign, info_);
        scientific_ = false;
    }

    const NumberBuffer& nb_;
    const Picture& pic_;
    std::string_view format_;
    const NumberFormatInfo& info_;
    DigitReader dig_;
    std::string out_;
    std::size_t src_ = 0;
    int firstDigit_ = 0;
    int lastDigit_ = 0;
    int digPos_ = 0;
    int adjust_ = 0;
    bool scientific_ = false;
    bool decimalWritten_ = false;
    // Digit positions (counted from the decimal point) after which a group separator goes.
    std::vector<int> separatorPositions_;
    int separatorIndex_ = -1;
};

std::string FormatCustom(NumberBuffer nb, std::string_view format, const NumberFormatInfo& info) {
    Picture pic;
    const std::size_t section = ChooseSection(nb, format, pic);
    return CustomWriter(nb, pic, format, info).Write(section);
}

// rawBits is the value's own bit pattern, read by X alone, where a minus sign has no place: -1 as
// an int prints FFFFFFFF.
std::string FormatInteger(std::uint64_t magnitude, bool negative, std::uint64_t rawBits,
                          int typePrecision, std::string_view format, const char* type,
                          const NumberFormatInfo& info) {
    StandardFormat standard;
    if (!ParseStandard(format, standard)) {
        return FormatCustom(NumberBuffer::FromInteger(magnitude, negative), format, info);
    }
    const char upper = ToUpper(standard.letter);
    // These forms show the whole number, so no rounding is involved. The width of D leaves out the
    // minus: -42 under D5 gives -00042.
    if (upper == 'D' || upper == 'R' || (upper == 'G' && standard.precision <= 0)) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
        const int written = static_cast<int>(result.ptr - buffer);
        std::string out;
        if (negative) out += info.negativeSign;
        if (upper == 'D' && written < standard.precision) {
            out.append(static_cast<std::size_t>(standard.precision - written), '0');
        }
        out.append(buffer, result.ptr);
        return out;
    }
    if (upper == 'X') {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, rawBits, 16);
        std::string out;
        const int written = static_cast<int>(result.ptr - buffer);
        if (written < standard.precision) {
            out.append(static_cast<std::size_t>(standard.precision - written), '0');
        }
        for (const char* p = buffer; p != result.ptr; ++p) {
            // std::to_chars writes lowercase hex digits, so X raises them and x keeps them.
            out += standard.letter == 'X' ? ToUpper(*p) : *p;
        }
        return out;
    }
    return FormatStandard(NumberBuffer::FromInteger(magnitude, negative), standard, typePrecision,
                          format, type, info);
}

std::string FormatFloating(double value, bool isFloat, std::string_view format,
                           const NumberFormatInfo& info) {
    const char* type = isFloat ? "a float" : "a double";
    StandardFormat parsed;
    const bool standard = ParseStandard(format, parsed);
    const char upper = standard ? ToUpper(parsed.letter) : '\0';
    // Tested before NaN and infinity so that a wrong letter raises whatever the value is.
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
        // Fewer digits than a double can hold hide binary noise: 0.1 + 0.2 comes out as the single
        // digit 3 at 15 digits and prints 0.3, while G17 prints 0.30000000000000004.
        int precision = typePrecision;
        // Formats asking for more digits than the type's usual precision get all it has.
        if (upper == 'E' && parsed.precision > typePrecision - 1) precision = isFloat ? 9 : 17;
        if (upper == 'G' && parsed.precision > typePrecision) precision = isFloat ? 9 : 17;
        nb = NumberBuffer::FromDouble(value, precision);
    }
    if (!standard) return FormatCustom(std::move(nb), format, info);
    return FormatStandard(std::move(nb), parsed, typePrecision, format, type, info);
}

}  // namespace

std::string NumberFormatter::ToString(std::int32_t value, std::string_view format,
                                      const NumberFormatInfo& info) {
    const bool negative = value < 0;
    // Negating as unsigned 64-bit avoids overflow for the smallest int, whose magnitude 2147483648
    // does not fit an int.
    const std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                 : static_cast<std::uint64_t>(value);
    // The 32-bit cast keeps a negative value at eight hex digits instead of sixteen.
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
    // Widening to double is exact; the flag selects the float's own digit counts, and R casts back
    // to find its shortest digits.
    return FormatFloating(value, true, format, info);
}

std::string NumberFormatter::ToString(double value, std::string_view format,
                                      const NumberFormatInfo& info) {
    return FormatFloating(value, false, format, info);
}

}  // namespace engine
