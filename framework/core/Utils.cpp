/*
 * Formats numbers and colours, eases between values and parses text that may be malformed. The
 * four eased interpolations differ only in the curve they pass to one helper, which clamps and
 * blends. Both parsers trim first, deal with signs themselves, then let from_chars read the digits
 * and accept the result only if it consumed everything that was left.
 */
#include "framework/core/Utils.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/math/Color32.h"

namespace orvo {
namespace {

constexpr float kPi = 3.1415927f;

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Grouped(std::int32_t value) {
    // The magnitude is taken unsigned, so the smallest int has one too.
    const bool negative = value < 0;
    // Negating the smallest int as signed would overflow; in unsigned arithmetic -2147483648 gives
    // 2147483648.
    std::uint32_t magnitude =
        negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string text = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 gets one at i =
        // 1 (six left) and i = 4 (three left), giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += Utils::kGroupSeparator;
        text += digits[i];
    }
    return text;
}

float Eased(float a, float b, float t, float (*curve)(float)) {
    // Clamping comes before the curve because the curves are meant for 0..1; the sine, for
    // example, would fall again past 1.
    return engine::Mathf::Lerp(a, b, curve(Clamp(t, 0.0f, 1.0f)));
}

}  // namespace

engine::Random& Utils::SharedRandom() {
    static engine::Random random;
    return random;
}

std::string Utils::FormatNumber(std::int32_t value) {
    if (value < 10'000'000) return Grouped(value);
    // The division drops the remainder, and the millions are grouped too: 2147483647 becomes
    // "2,147M".
    return Grouped(value / 1'000'000) + std::string(kMillionSuffix);
}

float Utils::Smooth(float value, float& state) {
    const float previous = state;
    // With state 0 and value 10, the state becomes 1 and the call returns 0.5, halfway back to the
    // old state.
    state = 0.1f * value + 0.9f * previous;
    return engine::Mathf::Lerp(state, previous, 0.5f);
}

std::string Utils::ColorToHex(engine::Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const engine::Color32 bytes(color);
    std::string text;
    for (std::uint8_t channel : {bytes.r, bytes.g, bytes.b, bytes.a}) {
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

float Utils::CurveLerp(float a, float b, float t) {
    return Eased(a, b, t, [](float c) {
        return static_cast<float>(std::sin(static_cast<double>(c * kPi / 2.0f)));
    });
}

float Utils::EaseInLerp(float a, float b, float t) {
    return Eased(a, b, t, [](float c) {
        return static_cast<float>(1.0 - std::cos(static_cast<double>(c * kPi / 2.0f)));
    });
}

float Utils::SmoothStepLerp(float a, float b, float t) {
    return Eased(a, b, t, [](float c) { return c * c * (3.0f - 2.0f * c); });
}

float Utils::SmootherStepLerp(float a, float b, float t) {
    return Eased(a, b, t, [](float c) { return c * c * c * (c * (6.0f * c - 15.0f) + 10.0f); });
}

engine::Color Utils::Brighten(engine::Color color, float amount) {
    using engine::Mathf;
    return {Mathf::Clamp01(color.r + amount), Mathf::Clamp01(color.g + amount),
            Mathf::Clamp01(color.b + amount), color.a};
}

float Utils::ParseFloat(std::string_view text, float fallback) {
    // A copy is needed because the commas are replaced in place; the views below point into it.
    std::string normalized(Trim(text));
    for (char& c : normalized) {
        if (c == ',') c = '.';
    }
    std::string_view rest = normalized;
    bool negative = false;
    auto takeSign = [&](bool front) {
        if (rest.empty()) return false;
        const char c = front ? rest.front() : rest.back();
        if (c != '+' && c != '-') return false;
        negative = c == '-';
        front ? rest.remove_prefix(1) : rest.remove_suffix(1);
        return true;
    };
    // Parentheses mean a negative number, as in "(12,5)" for -12.5, and replace a sign: "(-5)"
    // ends at the second-sign check below.
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
        rest = Trim(rest.substr(1, rest.size() - 2));
        negative = true;
    } else if (!takeSign(true)) {
        // A trailing sign is tried only when there is no leading one, so "5-" gives -5, while
        // "-5-" leaves a stray sign and gives the fallback.
        takeSign(false);
    }
    rest = Trim(rest);
    // The invariant currency sign may stand on either side.
    constexpr std::string_view kCurrency = "\u00A4";
    if (rest.starts_with(kCurrency)) rest = Trim(rest.substr(kCurrency.size()));
    if (rest.ends_with(kCurrency)) rest = Trim(rest.substr(0, rest.size() - kCurrency.size()));
    // These two names are matched exactly, and before the letter test, which would reject them.
    if (rest == "Infinity") return negative ? -INFINITY : INFINITY;
    if (rest == "NaN") return NAN;
    // from_chars accepts a minus of its own, so without this check "--5" would be negated twice
    // and give 5.
    if (rest.empty() || rest.front() == '+' || rest.front() == '-') return fallback;
    // from_chars would also take "inf" and "nan" spellings the invariant format does not know.
    for (char c : rest) {
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return fallback;
    }

    float value = 0.0f;
    const auto [end, error] =
        std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    // Stopping early means leftover text: "1,234,5" has become "1.234.5" and reading ends at the
    // second point. A value out of range sets the error instead.
    if (error != std::errc() || end != rest.data() + rest.size()) return fallback;
    return negative ? -value : value;
}

std::int32_t Utils::ParseInt(std::string_view text, std::int32_t fallback) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        // from_chars reads a minus but not a plus, so the plus is removed here; "+-5" must then be
        // refused or it would pass as -5.
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return fallback;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return fallback;
    return value;
}

}  // namespace orvo
