#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 text helpers. Strings are UTF-8 bytes; lengths and positions named "in code points"
// count decoded characters. Decoding never fails: every malformed sequence (stray continuation
// bytes, truncated or overlong forms, surrogates, values above U+10FFFF) reads as one U+FFFD per
// maximal invalid part. Case mapping covers ASCII and Latin-1 only; comparisons are ordinal.
class Utf8 {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;
    static constexpr std::size_t npos = std::string_view::npos;

    // Decode the code point at byte position pos and move pos past it (pos < text.size()).
    static char32_t Decode(std::string_view text, std::size_t& pos);
    // Append the encoding of a code point; surrogates and values above U+10FFFF append U+FFFD.
    static void Append(std::string& out, char32_t codePoint);
    static std::u32string ToCodePoints(std::string_view text);
    static std::string FromCodePoints(std::u32string_view codePoints);
    // Return whether the text is well-formed UTF-8.
    static bool IsValid(std::string_view text);
    // Return the text with every malformed sequence replaced by U+FFFD.
    static std::string Sanitize(std::string_view text);

    // Return the number of code points.
    static std::size_t Length(std::string_view text);
    // Return the bytes of count code points from start (npos: to the end); a range past the
    // end raises ArgumentOutOfRangeException.
    static std::string Substring(std::string_view text, std::size_t start,
                                 std::size_t count = npos);

    static std::string ToUpper(std::string_view text);
    static std::string ToLower(std::string_view text);
    static char32_t ToUpper(char32_t c);
    static char32_t ToLower(char32_t c);
    // Return whether the code point is Unicode white space.
    static bool IsWhiteSpace(char32_t c);
    // Remove white space at both ends / the start / the end.
    static std::string_view Trim(std::string_view text);
    static std::string_view TrimStart(std::string_view text);
    static std::string_view TrimEnd(std::string_view text);

    // Split at every separator; an empty separator raises ArgumentException.
    static std::vector<std::string> Split(std::string_view text, std::string_view separator,
                                          bool removeEmptyEntries = false);
    static std::string Join(std::string_view separator, const std::vector<std::string>& parts);
    // Replace every occurrence of from; an empty from raises ArgumentException.
    static std::string Replace(std::string_view text, std::string_view from, std::string_view to);
    static bool StartsWith(std::string_view text, std::string_view prefix) {
        return text.substr(0, prefix.size()) == prefix;
    }
    static bool EndsWith(std::string_view text, std::string_view suffix) {
        return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
    }

    // UTF-16 surrogates, as JSON's \u escapes write characters beyond U+FFFF.
    static constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
    static constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
    // Combine a high and a low surrogate; anything else raises ArgumentOutOfRangeException.
    static char32_t CombineSurrogates(char32_t high, char32_t low);
};

}  // namespace engine
