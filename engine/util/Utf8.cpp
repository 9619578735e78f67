/*
 * Decodes, encodes and edits UTF-8 held in byte strings. Decode is the base: it takes a byte
 * position, moves it forward and returns one code point, and the counting, case, trimming and
 * validity functions loop over it. Append is its counterpart for writing. Split, Join and Replace
 * work on raw bytes and leave malformed input as it is, while the functions that decode and
 * re-encode turn it into U+FFFD.
 */
#include "engine/util/Utf8.h"

#include <string>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Continuation bytes have the form 10xxxxxx, so the top two bits identify them.
bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Advance pos past code points until count of them are passed or the text ends; return how many.
std::size_t SkipCodePoints(std::string_view text, std::size_t& pos, std::size_t count) {
    std::size_t passed = 0;
    while (passed < count && pos < text.size()) {
        Utf8::Decode(text, pos);
        ++passed;
    }
    return passed;
}

}  // namespace

// Moves pos by at least one byte even on failure, which is what lets the callers' loops end.
char32_t Utf8::Decode(std::string_view text, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(text[pos++]);
    if (b0 < 0x80) return b0;
    int need;
    char32_t cp;
    // The first continuation byte's range also excludes overlong forms, surrogates and values
    // above U+10FFFF, so a bad sequence is caught at its first wrong byte.
    unsigned char lo = 0x80, hi = 0xBF;
    // Lead bytes start at C2 because C0 and C1 could only begin overlong forms of ASCII. Those
    // two, stray continuation bytes and F5 to FF reach the final else.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        // After E0, a byte below A0 would encode a value under U+0800, which fits in two bytes.
        if (b0 == 0xE0) lo = 0xA0;
        // After ED, a byte from A0 up would encode a surrogate, U+D800 to U+DFFF.
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        // After F0, a byte below 90 would give a value under U+10000; after F4, one above 8F would
        // pass U+10FFFF.
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < need; ++i) {
        if (pos >= text.size()) return kReplacement;
        const auto b = static_cast<unsigned char>(text[pos]);
        // The offending byte is not consumed, so it is decoded afresh on the next call: E2 82 41
        // reads as U+FFFD and then 'A'.
        if (i == 0 ? (b < lo || b > hi) : !IsContinuation(b)) return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    return cp;
}

void Utf8::Append(std::string& out, char32_t cp) {
    // Substituting first means the branches below can only write well-formed sequences.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string Utf8::ToCodePoints(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out += Decode(text, pos);
    return out;
}

std::string Utf8::FromCodePoints(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints)
        Append(out, cp);
    return out;
}

bool Utf8::IsValid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // Decode also answers U+FFFD for bad bytes, three of them when a four-byte sequence is
        // cut after its third: only the encoded character itself is genuine.
        if (Decode(text, pos) == kReplacement &&
            text.substr(start, pos - start) != "\xEF\xBF\xBD") {
            return false;
        }
    }
    return true;
}

std::string Utf8::Sanitize(std::string_view text) {
    // Well-formed text is copied directly; only damaged text pays for the round trip through code
    // points.
    if (IsValid(text)) return std::string(text);
    return FromCodePoints(ToCodePoints(text));
}

std::size_t Utf8::Length(std::string_view text) {
    std::size_t pos = 0;
    // npos is the largest size_t, so the skip stops only at the end of the text.
    return SkipCodePoints(text, pos, npos);
}

std::string Utf8::Substring(std::string_view text, std::size_t start, std::size_t count) {
    std::size_t begin = 0;
    // A start equal to the length passes this check and gives an empty result when count is 0 or
    // npos.
    if (SkipCodePoints(text, begin, start) != start) {
        throw ArgumentOutOfRangeException("Utf8::Substring: start " + std::to_string(start) +
                                          " is past the end of a text of " +
                                          std::to_string(Length(text)) + " code points");
    }
    std::size_t end = begin;
    const std::size_t taken = SkipCodePoints(text, end, count);
    // Only an explicit count must be met in full. For "héllo" from 1 with count 3, begin is 1 and
    // end is 5, because é takes two bytes.
    if (count != npos && taken != count) {
        throw ArgumentOutOfRangeException("Utf8::Substring: " + std::to_string(count) +
                                          " code points from " + std::to_string(start) +
                                          " pass the end of a text of " +
                                          std::to_string(start + taken) + " code points");
    }
    return std::string(text.substr(begin, end - begin));
}

char32_t Utf8::ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    // Latin-1 pairs differ by 0x20. F7 is the division sign and has no case, and DF lies outside
    // the range and stays unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // The capitals of FF and B5 lie outside Latin-1. ToLower maps U+0178 back but leaves U+039C
    // alone, so B5 does not survive a round trip.
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    return c;
}

char32_t Utf8::ToLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    // D7 is the multiplication sign, which has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    return c;
}

std::string Utf8::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        Append(out, ToUpper(Decode(text, pos)));
    return out;
}

std::string Utf8::ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        Append(out, ToLower(Decode(text, pos)));
    return out;
}

bool Utf8::IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view Utf8::TrimStart(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Decoding moves a copy, so pos stays in front of the first character that must be kept.
        std::size_t next = pos;
        if (!IsWhiteSpace(Decode(text, next))) break;
        pos = next;
    }
    return text.substr(pos);
}

std::string_view Utf8::TrimEnd(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        // Step back to the start of the last code point (at most four bytes).
        std::size_t start = end - 1;
        while (start > 0 && end - start < 4 &&
               IsContinuation(static_cast<unsigned char>(text[start]))) {
            --start;
        }
        std::size_t next = start;
        const char32_t c = Decode(text, next);
        // When next falls short of end, the tail is not one whole code point. For a space followed
        // by a stray 80, the step back lands on the space, and this test keeps both bytes.
        if (next != end || !IsWhiteSpace(c)) break;
        end = start;
    }
    return text.substr(0, end);
}

std::string_view Utf8::Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

std::vector<std::string> Utf8::Split(std::string_view text, std::string_view separator,
                                     bool removeEmptyEntries) {
    // An empty separator would match at start every time without advancing, and the loop would not
    // end.
    if (separator.empty()) throw ArgumentException("Utf8::Split: the separator is empty");
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        // Text after the last separator is a part even when empty: "a,,b" gives "a", "" and "b",
        // and empty text gives one empty part unless empty entries are removed.
        const std::string_view part = text.substr(start, found == npos ? npos : found - start);
        if (!removeEmptyEntries || !part.empty()) parts.emplace_back(part);
        if (found == npos) break;
        start = found + separator.size();
    }
    return parts;
}

std::string Utf8::Join(std::string_view separator, const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

std::string Utf8::Replace(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) throw ArgumentException("Utf8::Replace: the text to replace is empty");
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(from, start);
        if (found == npos) break;
        out.append(text.substr(start, found - start));
        out.append(to);
        // The search resumes after the match in the source, so inserted text is not searched
        // again: replacing "a" with "aa" in "aa" gives "aaaa".
        start = found + from.size();
    }
    out.append(text.substr(start));
    return out;
}

char32_t Utf8::CombineSurrogates(char32_t high, char32_t low) {
    if (!IsHighSurrogate(high) || !IsLowSurrogate(low)) {
        throw ArgumentOutOfRangeException("Utf8::CombineSurrogates: " + std::to_string(high) +
                                          ", " + std::to_string(low) +
                                          " is not a high and a low surrogate");
    }
    // Each half carries ten bits above the 0x10000 base: D83D and DE00 give 0x10000 + 0xF400 +
    // 0x200 = 0x1F600.
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

}  // namespace engine
