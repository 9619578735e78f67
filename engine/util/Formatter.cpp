#include "engine/util/Formatter.h"

#include "engine/util/Exceptions.h"
#include "engine/util/NumberFormatter.h"
#include "engine/util/Utf8.h"

namespace engine {
namespace {

[[noreturn]] void Fail(std::string_view format, std::size_t pos, const std::string& problem) {
    // The format may be long data; show its start only.
    constexpr std::size_t kShown = 80;
    std::string shown(format.substr(0, kShown));
    if (format.size() > kShown) shown += "...";
    throw FormatException("Format string \"" + shown + "\", position " + std::to_string(pos) +
                          ": " + problem);
}

}  // namespace

std::string FormatArg::ToString(std::string_view spec) const {
    switch (kind_) {
        case Kind::Int32:
            return NumberFormatter::ToString(static_cast<std::int32_t>(signed_), spec);
        case Kind::Int64:
            return NumberFormatter::ToString(signed_, spec);
        case Kind::UInt32:
            return NumberFormatter::ToString(static_cast<std::uint32_t>(unsigned_), spec);
        case Kind::UInt64:
            return NumberFormatter::ToString(unsigned_, spec);
        case Kind::Float:
            return NumberFormatter::ToString(static_cast<float>(double_), spec);
        case Kind::Double:
            return NumberFormatter::ToString(double_, spec);
        case Kind::Bool:
            return unsigned_ != 0 ? "True" : "False";
        case Kind::Char:
            return std::string(1, static_cast<char>(unsigned_));
        case Kind::String:
            return std::string(text_);
        case Kind::Object:
            return writer_(object_, spec);
    }
    return {};
}

std::string Formatter::Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    const std::size_t len = format.size();
    std::size_t pos = 0;
    for (;;) {
        // Literal text up to the next item.
        while (pos < len) {
            const char ch = format[pos];
            if (ch == '}') {
                if (pos + 1 < len && format[pos + 1] == '}') {
                    out += '}';
                    pos += 2;
                    continue;
                }
                Fail(format, pos, "'}' without a matching '{' (write \"}}\" for a brace)");
            }
            if (ch == '{') {
                if (pos + 1 < len && format[pos + 1] == '{') {
                    out += '{';
                    pos += 2;
                    continue;
                }
                break;
            }
            out += ch;
            ++pos;
        }
        if (pos == len) break;

        const std::size_t itemStart = pos;
        ++pos;  // past '{'
        if (pos == len || format[pos] < '0' || format[pos] > '9') {
            Fail(format, itemStart, "an item must start with an argument index");
        }
        std::size_t index = 0;
        while (pos < len && format[pos] >= '0' && format[pos] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[pos] - '0');
            if (index >= args.size()) {
                Fail(format, itemStart,
                     "argument index " +
                         std::string(format.substr(itemStart + 1, pos - itemStart)) +
                         " is not below the argument count " + std::to_string(args.size()));
            }
            ++pos;
        }
        while (pos < len && format[pos] == ' ')
            ++pos;

        bool leftAlign = false;
        int width = 0;
        if (pos < len && format[pos] == ',') {
            ++pos;
            while (pos < len && format[pos] == ' ')
                ++pos;
            if (pos < len && format[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            if (pos == len || format[pos] < '0' || format[pos] > '9') {
                Fail(format, itemStart, "an alignment must be a number");
            }
            while (pos < len && format[pos] >= '0' && format[pos] <= '9') {
                width = width * 10 + (format[pos] - '0');
                // Bounded so a data-supplied width cannot ask for a huge allocation.
                if (width > kMaxAlignment) {
                    Fail(format, itemStart,
                         "the alignment exceeds " + std::to_string(kMaxAlignment));
                }
                ++pos;
            }
            while (pos < len && format[pos] == ' ')
                ++pos;
        }

        std::string spec;
        if (pos < len && format[pos] == ':') {
            ++pos;
            for (;;) {
                if (pos == len) Fail(format, itemStart, "the item is not closed by '}'");
                const char ch = format[pos];
                if (ch == '{') {
                    if (pos + 1 < len && format[pos + 1] == '{') {
                        spec += '{';
                        pos += 2;
                        continue;
                    }
                    Fail(format, pos, "'{' inside a format specifier (write \"{{\")");
                }
                if (ch == '}') {
                    if (pos + 1 < len && format[pos + 1] == '}') {
                        spec += '}';
                        pos += 2;
                        continue;
                    }
                    break;
                }
                spec += ch;
                ++pos;
            }
        }
        if (pos == len || format[pos] != '}') {
            Fail(format, itemStart, "the item is not closed by '}'");
        }
        ++pos;

        const std::string text = args[index].ToString(spec);
        const std::size_t length = Utf8::Length(text);
        const std::size_t pad =
            length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
        if (!leftAlign) out.append(pad, ' ');
        out += text;
        if (leftAlign) out.append(pad, ' ');
    }
    return out;
}

}  // namespace engine
