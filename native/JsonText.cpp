/*
 * Turns a tree of JsonText values into compact JSON text, checking its UTF-8 on the way. Push and
 * Set grow the tree, Find looks into an object, and Write walks it through WriteTo, which calls
 * itself for nested values and appends to one shared string. Text goes through AppendJsonString,
 * which uses the same sequence check as IsValidUtf8. A failure at any depth travels up as false,
 * and Write then drops the partial text.
 */
#include "native/JsonText.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace native {

namespace {
// Return the length of the UTF-8 sequence at s[i], or 0 when it is not a valid one (overlong
// forms, surrogates and values above U+10FFFF are invalid).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    // Plain char may be signed; a byte such as 0xE2 would then be negative and pass the ASCII test
    // below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The lead byte gives the length and the top bits, and the loop adds six bits per following
    // byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a text cut inside a
    // sequence.
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, so the first two places are fillers. C0 80 decodes to 0, below 0x80, and
    // is refused as overlong; F4 90 80 80 gives 0x110000, above the limit.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF) return 0;
    if (code >= 0xD800 && code <= 0xDFFF) return 0;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = Utf8SequenceLength(s, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// On false, out keeps the opening quote and whatever was appended before the bad byte, so the
// caller has to discard it, as Write does.
bool AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const std::size_t length = Utf8SequenceLength(s, i);
            if (length == 0) return false;
            out.append(s.substr(i, length));
            i += length;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    out += "\\u00";
                    out.push_back(kHex[u >> 4]);
                    out.push_back(kHex[u & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
        ++i;
    }
    out.push_back('"');
    return true;
}

JsonText& JsonText::Push(JsonText value) {
    auto* array = std::get_if<Array>(&value_);
    if (array == nullptr) throw std::logic_error("JsonText::Push: not an array");
    array->push_back(std::move(value));
    // The reference points into the vector, so it holds only until the array grows again.
    return array->back();
}

JsonText& JsonText::Set(std::string key, JsonText value) {
    auto* object = std::get_if<Object>(&value_);
    if (object == nullptr) throw std::logic_error("JsonText::Set: not an object");
    // A repeated key becomes a second member: Write puts out both, while Find returns the first.
    object->emplace_back(std::move(key), std::move(value));
    return object->back().second;
}

const JsonText* JsonText::Find(std::string_view key) const {
    const auto* object = std::get_if<Object>(&value_);
    if (object == nullptr) return nullptr;
    for (const auto& [k, v] : *object) {
        if (k == key) return &v;
    }
    return nullptr;
}

std::optional<std::string> JsonText::Write() const {
    std::string out;
    if (!WriteTo(out, 0)) return std::nullopt;
    return out;
}

bool JsonText::WriteTo(std::string& out, int depth) const {
    // The root has depth 0, so a value 64 levels below it is still written and one at 65 fails.
    // This also bounds the recursion.
    if (depth > kMaxDepth) return false;
    return std::visit(
        [&](const auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                out += "null";
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, std::int64_t> ||
                                 std::is_same_v<V, std::uint64_t>) {
                AppendNumber(out, v);
            } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
                // to_chars would write inf or nan, which JSON cannot express. Float and double are
                // separate kinds so that 0.1f comes out as 0.1 and not with the longer digits of
                // its double value.
                if (!std::isfinite(v)) return false;
                AppendNumber(out, v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                return AppendJsonString(out, v);
            } else if constexpr (std::is_same_v<V, Array>) {
                out.push_back('[');
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i > 0) out.push_back(',');
                    if (!v[i].WriteTo(out, depth + 1)) return false;
                }
                out.push_back(']');
            } else {
                out.push_back('{');
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i > 0) out.push_back(',');
                    if (!AppendJsonString(out, v[i].first)) return false;
                    out.push_back(':');
                    if (!v[i].second.WriteTo(out, depth + 1)) return false;
                }
                out.push_back('}');
            }
            return true;
        },
        value_);
}

}  // namespace native
