/*
 * Walks the text once from front to back, copying printable characters and turning control
 * characters and malformed bytes into hex escapes. ASCII is handled a byte at a time; from 0x80
 * up, Utf8::Decode moves the position, and the bytes it passed are copied or escaped as a group.
 */
#include "engine/util/TerminalText.h"

#include <cstdio>

#include "engine/util/Utf8.h"

namespace engine {
namespace {

void AppendHex(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        char hex[5];
        // The cast stops a byte such as 0xE9 from being sign-extended where char is signed. The
        // buffer holds exactly four characters and the terminator.
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
        out += hex;
    }
}

}  // namespace

std::string TerminalText::Quoted(std::string_view text) {
    std::string out = "'";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            if (c == '\\' || c == '\'') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c == 0x7F) {
                AppendHex(out, text.substr(pos, 1));
            } else {
                out += static_cast<char>(c);
            }
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t codePoint = Utf8::Decode(text, pos);
        const std::string_view bytes = text.substr(start, pos - start);
        // A decoded U+FFFD stands for malformed bytes unless the text spelled it out.
        const bool malformed = codePoint == Utf8::kReplacement && bytes != "\xEF\xBF\xBD";
        // C1 controls are well-formed UTF-8, so they need their own test: U+009B arrives as C2 9B
        // and leaves as \xC2\x9B.
        const bool control = codePoint >= 0x80 && codePoint <= 0x9F;
        if (malformed || control) {
            AppendHex(out, bytes);
        } else {
            out += bytes;
        }
    }
    out += '\'';
    return out;
}

}  // namespace engine
