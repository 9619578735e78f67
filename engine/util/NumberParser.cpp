/*
 * Turns text into integers and floating-point values in two stages: a scan that checks the text
 * against the allowed styles, then a conversion to the target type. Decimal text becomes a digit
 * string with a decimal scale and a sign, which integers accumulate under range checks and
 * floating types hand to std::from_chars; hexadecimal text goes straight to a bit pattern. Both
 * stages report bad text as a Status, and only the outermost layer turns that into false or an
 * exception. Unsupported style combinations throw ArgumentException from either kind of entry
 * point. No state is kept between calls.
 */
#include "engine/util/NumberParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include "engine/util/Exceptions.h"
#include "engine/util/NumberBuffer.h"

namespace engine {
namespace {

// Format means malformed text, Overflow well-formed text whose value does not fit the type.
// TryParse folds both into false, while the Parse functions throw a different exception for each.
enum class Status { Ok, Format, Overflow };

// Enough digits to decide the rounding of any double exactly; later non-zero digits only
// matter as a sticky bit.
constexpr std::size_t kMaxDigits = 800;

// The value is 0.DIGITS times ten to the power nb.scale, with leading and trailing zeros removed
// from the digits. "123.45" is digits "12345" with scale 3, and "0.00123" is digits "123" with
// scale -2.
struct ParsedNumber {
    NumberBuffer nb;
    bool sticky = false;  // a non-zero digit was dropped past kMaxDigits
};

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A read position over text it does not own, so the text must outlive it. Symbols may be longer
// than one character, which is why they go through Match while digits and fixed characters go
// through Peek.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}
    // The end of the text reads as '\0', which matches no digit, white space or bracket, so
    // scanning loops stop there without a bounds check. A '\0' inside the text looks the same, and
    // only AtEnd tells the two apart.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // There is no bounds check: call this only after Peek has returned a recognised character. A
    // position past the end would make substr in Match throw.
    void Advance() { ++pos_; }
    // Consume the symbol when the text continues with it (an empty symbol never matches).
    bool Match(std::string_view symbol) {
        if (symbol.empty() || text_.substr(pos_, symbol.size()) != symbol) return false;
        pos_ += symbol.size();
        return true;
    }
    std::size_t Position() const { return pos_; }
    void Reset(std::size_t pos) { pos_ = pos; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Scans prefix, digits, exponent and suffix in that order and returns false unless the whole text
// is consumed. A part whose style flag is missing is simply not matched, so it stays in the text
// and fails the final end check. On false, out may be partly filled and must not be used.
bool ParseDecimal(std::string_view text, NumberStyles styles, const NumberFormatInfo& info,
                  ParsedNumber& out) {
    auto has = [styles](NumberStyles flag) { return HasStyle(styles, flag); };
    Cursor cur(text);
    bool sawSign = false, parens = false, sawCurrency = false;
    bool negative = false;

    // Sign and currency symbol may come in either order, each at most once, so "-$5" and "$-5"
    // both pass when "$" is the currency symbol. An opening bracket counts as the sign, which
    // rules out "(-5)" and "-(5)".
    for (;;) {
        // After a sign, white space may only follow a currency symbol ("- 5" is malformed).
        if (IsWhite(cur.Peek()) && has(NumberStyles::AllowLeadingWhite) &&
            !(sawSign && !sawCurrency)) {
            cur.Advance();
        } else if (has(NumberStyles::AllowLeadingSign) && !sawSign &&
                   cur.Match(info.positiveSign)) {
            sawSign = true;
        } else if (has(NumberStyles::AllowLeadingSign) && !sawSign &&
                   cur.Match(info.negativeSign)) {
            sawSign = negative = true;
        } else if (cur.Peek() == '(' && has(NumberStyles::AllowParentheses) && !sawSign) {
            sawSign = parens = negative = true;
            cur.Advance();
        } else if (has(NumberStyles::AllowCurrencySymbol) && !sawCurrency &&
                   cur.Match(info.currencySymbol)) {
            sawCurrency = true;
        } else {
            break;
        }
    }

    // The digits are gathered without the decimal point, and scale records where it belongs
    // relative to the first non-zero digit.
    std::string& digits = out.nb.digits;
    std::int64_t scale = 0;
    bool sawDigits = false, nonZero = false, sawDecimal = false;
    // The decimal separator is tried before the group separator, so it wins if both symbols are
    // the same. Group separators need a digit before them and no decimal point yet, but group
    // sizes are not checked: "1,2,3" reads as 123.
    for (;;) {
        const char c = cur.Peek();
        if (IsDigit(c)) {
            sawDigits = true;
            // Leading zeros are not stored, so they use up none of the kMaxDigits places.
            if (c != '0' || nonZero) {
                if (digits.size() < kMaxDigits) {
                    digits.push_back(c);
                } else if (c != '0') {
                    out.sticky = true;
                }
                // Integer digits count here even when they were too many to store, otherwise a
                // very long number would lose its magnitude.
                if (!sawDecimal) ++scale;
                nonZero = true;
            } else if (sawDecimal) {
                // A zero between the decimal point and the first non-zero digit moves the value
                // down one place: "0.05" ends with digits "5" and scale -1.
                --scale;
            }
            cur.Advance();
        } else if (has(NumberStyles::AllowDecimalPoint) && !sawDecimal &&
                   cur.Match(info.decimalSeparator)) {
            sawDecimal = true;
        } else if (has(NumberStyles::AllowThousands) && sawDigits && !sawDecimal &&
                   cur.Match(info.groupSeparator)) {
        } else {
            break;
        }
    }
    // At least one digit is required on either side of the point, so ".5" and "5." pass but "."
    // and "-" do not.
    if (!sawDigits) return false;

    if ((cur.Peek() == 'E' || cur.Peek() == 'e') && has(NumberStyles::AllowExponent)) {
        // The 'E' is an exponent only if digits follow. Otherwise the position goes back to it, so
        // a currency symbol such as "EUR" can still match in "5EUR"; any other text left there
        // fails the end check.
        const std::size_t save = cur.Position();
        cur.Advance();
        bool negativeExponent = false;
        // The exponent's sign uses the same symbols as the number but does not depend on the sign
        // styles.
        if (!cur.Match(info.positiveSign) && cur.Match(info.negativeSign)) negativeExponent = true;
        if (IsDigit(cur.Peek())) {
            // Past 1000 every exponent gives infinity or zero; stop counting so it cannot overflow.
            std::int64_t exponent = 0;
            while (IsDigit(cur.Peek())) {
                // Further digits are still consumed after counting stops, so a huge exponent
                // remains well-formed text.
                if (exponent <= 1000) exponent = exponent * 10 + (cur.Peek() - '0');
                cur.Advance();
            }
            if (exponent > 1000) exponent = 9999;
            // The exponent just shifts the scale: "1.5e3" has digits "15" and scale 1 + 3 = 4,
            // which is 0.15 times 10000.
            scale += negativeExponent ? -exponent : exponent;
        } else {
            cur.Reset(save);
        }
    }

    // A trailing sign is accepted only if no sign or bracket came before the digits, so "-5-"
    // fails.
    for (;;) {
        if (IsWhite(cur.Peek()) && has(NumberStyles::AllowTrailingWhite)) {
            cur.Advance();
        } else if (has(NumberStyles::AllowTrailingSign) && !sawSign &&
                   cur.Match(info.positiveSign)) {
            sawSign = true;
        } else if (has(NumberStyles::AllowTrailingSign) && !sawSign &&
                   cur.Match(info.negativeSign)) {
            sawSign = negative = true;
        } else if (cur.Peek() == ')' && parens) {
            // Clearing the flag marks the bracket as closed, so a second ')' is left over and
            // rejected. A flag still set after the loop means the bracket was never closed.
            parens = false;
            cur.Advance();
        } else if (has(NumberStyles::AllowCurrencySymbol) && !sawCurrency &&
                   cur.Match(info.currencySymbol)) {
            sawCurrency = true;
        } else {
            break;
        }
    }
    if (parens || !cur.AtEnd()) return false;

    // Trimming leaves the scale alone: "100" becomes digits "1" with scale 3. ParseInteger relies
    // on it, since "1.0" must not look as if it had a fraction.
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (!nonZero) {
        // Zeros after the point have lowered the scale, "0.000" to -3, which means nothing for a
        // zero value.
        scale = 0;
        // "-0" is plain zero, "-0.0" keeps its sign for the floating types.
        if (!sawDecimal) negative = false;
    }
    // Beyond these bounds every value is an overflow or zero; keep the scale in int range.
    out.nb.scale =
        static_cast<int>(std::max<std::int64_t>(-100000, std::min<std::int64_t>(100000, scale)));
    out.nb.negative = negative;
    return true;
}

// Builds the value four bits at a time and writes result only on success. No sign or prefix is
// accepted, so "0x1F" is malformed.
Status ParseHex(std::string_view text, NumberStyles styles, int bits, std::uint64_t& result) {
    Cursor cur(text);
    while (IsWhite(cur.Peek()) && HasStyle(styles, NumberStyles::AllowLeadingWhite))
        cur.Advance();
    std::uint64_t value = 0;
    int significant = 0;
    bool any = false;
    bool overflow = false;
    for (;;) {
        const char c = cur.Peek();
        int digit;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        any = true;
        // Leading zeros do not count towards the width: "00000000FF" fits 32 bits, while nine
        // digits starting with a non-zero one overflow.
        if (significant > 0 || digit != 0) ++significant;
        if (significant * 4 > bits) {
            // The scan goes on after an overflow, so text with a bad character further on is
            // reported as malformed rather than out of range.
            overflow = true;
        } else {
            value = (value << 4) | static_cast<std::uint64_t>(digit);
        }
        cur.Advance();
    }
    while (IsWhite(cur.Peek()) && HasStyle(styles, NumberStyles::AllowTrailingWhite))
        cur.Advance();
    if (!any || !cur.AtEnd()) return Status::Format;
    if (overflow) return Status::Overflow;
    result = value;
    return Status::Ok;
}

// Runs before the text is looked at, so a wrong style combination throws whatever the text holds,
// even from TryParse.
void CheckStyles(NumberStyles styles, bool floating) {
    const unsigned bits = static_cast<unsigned>(styles);
    if ((bits & ~static_cast<unsigned>(NumberStyles::Any | NumberStyles::AllowHexSpecifier)) != 0) {
        throw ArgumentException("NumberStyles " + std::to_string(bits) + " has unknown flags");
    }
    if (HasStyle(styles, NumberStyles::AllowHexSpecifier)) {
        if (floating) {
            throw ArgumentException("NumberStyles " + std::to_string(bits) +
                                    ": hexadecimal is not supported for floating-point numbers");
        }
        if ((bits & ~static_cast<unsigned>(NumberStyles::HexNumber)) != 0) {
            throw ArgumentException("NumberStyles " + std::to_string(bits) +
                                    ": hexadecimal combines only with white space");
        }
    }
}

// Parse an integer as sign and magnitude, bits wide, checking the range of the signed or
// unsigned type; hexadecimal texts give the bit pattern.
Status ParseInteger(std::string_view text, NumberStyles styles, const NumberFormatInfo& info,
                    int bits, bool isSigned, std::uint64_t& raw) {
    CheckStyles(styles, false);
    // Shifting a 64-bit value by 64 is undefined, so the full width needs its own case.
    const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    if (HasStyle(styles, NumberStyles::AllowHexSpecifier)) return ParseHex(text, styles, bits, raw);
    ParsedNumber parsed;
    if (!ParseDecimal(text, styles, info, parsed)) return Status::Format;
    const NumberBuffer& nb = parsed.nb;
    // Returning here lets a negative zero through for unsigned types too.
    if (nb.IsZero()) {
        raw = 0;
        return Status::Ok;
    }
    // Every digit is significant and non-zero digits past the point make it no integer.
    if (nb.scale > 20 || static_cast<int>(nb.digits.size()) > nb.scale || parsed.sticky) {
        return Status::Overflow;
    }
    std::uint64_t magnitude = 0;
    for (int i = 0; i < nb.scale; ++i) {
        const std::size_t index = static_cast<std::size_t>(i);
        // Places beyond the stored digits are the trimmed zeros, so digits "1" with scale 3 gives
        // 1, 10, 100.
        const unsigned digit = index < nb.digits.size() ? unsigned(nb.digits[index] - '0') : 0u;
        // Tests before multiplying, because unsigned arithmetic would wrap unnoticed. After
        // 1844674407370955161 a last digit of 5 still fits and a 6 does not.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return Status::Overflow;
        }
        magnitude = magnitude * 10 + digit;
    }
    // For 32 signed bits the limits are 2147483647 and, one further from zero, 2147483648. The
    // negative limit of unsigned types is 0, so "-5" overflows.
    const std::uint64_t positiveLimit = isSigned ? mask >> 1 : mask;
    const std::uint64_t negativeLimit = isSigned ? (mask >> 1) + 1 : 0;
    if (nb.negative) {
        if (magnitude > negativeLimit) return Status::Overflow;
        // Negating as unsigned also works for the lowest value, whose magnitude has no positive
        // signed counterpart. For 32 bits, 5 becomes 0xFFFFFFFB, the pattern of -5.
        raw = (0u - magnitude) & mask;
    } else {
        if (magnitude > positiveLimit) return Status::Overflow;
        raw = magnitude;
    }
    return Status::Ok;
}

// Compares the whole text, after trimming the white space the styles allow, with the infinity and
// NaN symbols. The match is exact, including case.
template <typename T>
bool MatchesSymbol(std::string_view text, NumberStyles styles, const NumberFormatInfo& info,
                   T& result) {
    std::size_t begin = 0, end = text.size();
    if (HasStyle(styles, NumberStyles::AllowLeadingWhite)) {
        while (begin < end && IsWhite(text[begin]))
            ++begin;
    }
    if (HasStyle(styles, NumberStyles::AllowTrailingWhite)) {
        while (end > begin && IsWhite(text[end - 1]))
            --end;
    }
    std::string_view s = text.substr(begin, end - begin);
    for (int pass = 0; pass < 2; ++pass) {
        if (s == info.positiveInfinitySymbol) {
            result = std::numeric_limits<T>::infinity();
            return true;
        }
        // Tried only before a positive sign is removed, so "+-Infinity" is rejected. Two passes
        // allow one such sign at most, so "++NaN" fails as well.
        if (pass == 0 && s == info.negativeInfinitySymbol) {
            result = -std::numeric_limits<T>::infinity();
            return true;
        }
        if (s == info.nanSymbol) {
            result = std::numeric_limits<T>::quiet_NaN();
            return true;
        }
        // A leading positive sign before the symbols is allowed.
        if (info.positiveSign.empty() ||
            s.substr(0, info.positiveSign.size()) != info.positiveSign) {
            break;
        }
        s.remove_prefix(info.positiveSign.size());
    }
    return false;
}

// Symbols are tried only after the decimal scan has failed. Finite values are rebuilt as plain
// "digits e exponent" text, so std::from_chars, which ignores the locale, does the rounding
// directly in T.
template <typename T>
Status ParseFloating(std::string_view text, NumberStyles styles, const NumberFormatInfo& info,
                     T& result) {
    CheckStyles(styles, true);
    ParsedNumber parsed;
    if (!ParseDecimal(text, styles, info, parsed)) {
        return MatchesSymbol(text, styles, info, result) ? Status::Ok : Status::Format;
    }
    const NumberBuffer& nb = parsed.nb;
    if (nb.IsZero()) {
        result = nb.negative ? -T(0) : T(0);
        return Status::Ok;
    }
    // These bounds lie well outside the range of double, roughly 1e-324 to 1e308, so the
    // borderline cases are left to std::from_chars.
    if (nb.scale > 400) return Status::Overflow;
    if (nb.scale < -400) {
        result = nb.negative ? -T(0) : T(0);
        return Status::Ok;
    }
    std::string canonical = nb.digits;
    if (parsed.sticky) canonical += '1';
    canonical += 'e';
    // The 'e' is already appended, hence the minus one when counting digits. "123.45" becomes
    // "12345e-2", as scale 3 less five digits is -2.
    canonical += std::to_string(nb.scale - static_cast<int>(canonical.size() - 1));
    T value{};
    const auto [ptr, ec] =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // std::from_chars reports too large and too small with the same error; the scale tells
        // them apart. Too small becomes zero and still takes the sign below.
        if (nb.scale > 0) return Status::Overflow;
        value = T(0);
    } else if (ec != std::errc()) {
        return Status::Format;
    }
    // An infinite result counts as overflow too, so infinity is returned only for its symbols.
    if (std::isinf(value)) return Status::Overflow;
    result = nb.negative ? -value : value;
    return Status::Ok;
}

std::string Quote(std::string_view text) {
    // Outside input can be long; the message shows its start only.
    constexpr std::size_t kShown = 64;
    std::string quoted = "\"";
    quoted += text.substr(0, kShown);
    if (text.size() > kShown) quoted += "...";
    quoted += '"';
    return quoted;
}

// Returns value unchanged on success and otherwise throws the exception for the status, with the
// quoted input and the type name in the message.
template <typename T>
T Throwing(Status status, std::string_view text, const char* type, T value) {
    switch (status) {
        case Status::Ok:
            return value;
        case Status::Format:
            throw FormatException("Input string " + Quote(text) + " is not a valid " + type);
        case Status::Overflow:
            throw OverflowException("Value " + Quote(text) + " is outside the range of " + type);
    }
    return value;
}

// Parse text as T: integers through the raw parse (the raw value is the two's complement bit
// pattern of the result, a modular conversion), reals through the floating parse. The result
// is written only on success.
template <typename T>
Status ParseAs(std::string_view text, NumberStyles styles, const NumberFormatInfo& info,
               T& result) {
    if constexpr (std::is_floating_point_v<T>) {
        // Parsing into a local keeps the caller's result untouched on failure.
        T value = 0;
        const Status status = ParseFloating(text, styles, info, value);
        if (status == Status::Ok) result = value;
        return status;
    } else {
        std::uint64_t raw = 0;
        const Status status =
            ParseInteger(text, styles, info, std::numeric_limits<T>::digits + std::is_signed_v<T>,
                         std::is_signed_v<T>, raw);
        if (status == Status::Ok) result = static_cast<T>(raw);
        return status;
    }
}

template <typename T>
T ParseOrThrow(std::string_view text, NumberStyles styles, const NumberFormatInfo& info,
               const char* typeName) {
    T value = 0;
    const Status status = ParseAs(text, styles, info, value);
    return Throwing(status, text, typeName, value);
}

}  // namespace

// The TryParse overloads differ only in the type deduced from result, which sets the width,
// signedness and path taken in ParseAs.
bool NumberParser::TryParse(std::string_view text, std::int32_t& result, NumberStyles styles,
                            const NumberFormatInfo& info) {
    return ParseAs(text, styles, info, result) == Status::Ok;
}

bool NumberParser::TryParse(std::string_view text, std::int64_t& result, NumberStyles styles,
                            const NumberFormatInfo& info) {
    return ParseAs(text, styles, info, result) == Status::Ok;
}

bool NumberParser::TryParse(std::string_view text, std::uint32_t& result, NumberStyles styles,
                            const NumberFormatInfo& info) {
    return ParseAs(text, styles, info, result) == Status::Ok;
}

bool NumberParser::TryParse(std::string_view text, std::uint64_t& result, NumberStyles styles,
                            const NumberFormatInfo& info) {
    return ParseAs(text, styles, info, result) == Status::Ok;
}

// The text is rounded once, straight to float; going through double could round twice and give a
// different last bit.
bool NumberParser::TryParse(std::string_view text, float& result, NumberStyles styles,
                            const NumberFormatInfo& info) {
    return ParseAs(text, styles, info, result) == Status::Ok;
}

bool NumberParser::TryParse(std::string_view text, double& result, NumberStyles styles,
                            const NumberFormatInfo& info) {
    return ParseAs(text, styles, info, result) == Status::Ok;
}

// The Parse functions name the result type explicitly, since no argument carries it, and pass the
// name shown in exception messages.
std::int32_t NumberParser::ParseInt32(std::string_view text, NumberStyles styles,
                                      const NumberFormatInfo& info) {
    return ParseOrThrow<std::int32_t>(text, styles, info, "Int32");
}

std::int64_t NumberParser::ParseInt64(std::string_view text, NumberStyles styles,
                                      const NumberFormatInfo& info) {
    return ParseOrThrow<std::int64_t>(text, styles, info, "Int64");
}

std::uint32_t NumberParser::ParseUInt32(std::string_view text, NumberStyles styles,
                                        const NumberFormatInfo& info) {
    return ParseOrThrow<std::uint32_t>(text, styles, info, "UInt32");
}

std::uint64_t NumberParser::ParseUInt64(std::string_view text, NumberStyles styles,
                                        const NumberFormatInfo& info) {
    return ParseOrThrow<std::uint64_t>(text, styles, info, "UInt64");
}

float NumberParser::ParseSingle(std::string_view text, NumberStyles styles,
                                const NumberFormatInfo& info) {
    return ParseOrThrow<float>(text, styles, info, "Single");
}

double NumberParser::ParseDouble(std::string_view text, NumberStyles styles,
                                 const NumberFormatInfo& info) {
    return ParseOrThrow<double>(text, styles, info, "Double");
}

}  // namespace engine
