#include "engine/util/Formatter.h"

#include "engine/util/Exceptions.h"
#include "engine/util/NumberFormatter.h"
#include "engine/util/Utf8.h"

namespace engine {

// The casts select the NumberFormatter overload for the argument's own type, since narrower
// integers and floats are held in wider fields. Bool, Char and String ignore the item format.
std::string FormatArg::ToString(std::string_view itemFormat) const {
    switch (kind_) {
        case Kind::Int32:
            return NumberFormatter::ToString(static_cast<std::int32_t>(signed_), itemFormat);
        case Kind::Int64:
            return NumberFormatter::ToString(signed_, itemFormat);
        case Kind::UInt32:
            return NumberFormatter::ToString(static_cast<std::uint32_t>(unsigned_), itemFormat);
        case Kind::UInt64:
            return NumberFormatter::ToString(unsigned_, itemFormat);
        case Kind::Float:
            return NumberFormatter::ToString(static_cast<float>(double_), itemFormat);
        case Kind::Double:
            return NumberFormatter::ToString(double_, itemFormat);
        case Kind::Bool:
            return unsigned_ != 0 ? "True" : "False";
        case Kind::Char:
            // A Char is written as one byte, with no UTF-8 encoding.
            return std::string(1, static_cast<char>(unsigned_));
        case Kind::String:
            return std::string(text_);
        case Kind::Object:
            return writer_(object_, itemFormat);
    }
    return {};
}

namespace {

// One "{index[,alignment][:format]}" item.
struct Item {
    std::size_t index = 0;
    int width = 0;
    bool leftAlign = false;
    std::string itemFormat;
};

// Walks a composite format; every read checks the end, so no malformed format reads past it.
class FormatReader {
  public:
    FormatReader(std::string_view format, std::size_t argCount)
        : format_(format), argCount_(argCount) {}

    // Copy literal text (unescaping braces) up to the next item; return false at the end.
    bool CopyLiteral(std::string& out) {
        while (pos_ < format_.size()) {
            const char ch = format_[pos_];
            if (ch == '{' || ch == '}') {
                // A doubled brace stands for one literal brace, so "{{0}}" comes out as "{0}" and
                // reads no argument.
                if (At(1, ch)) {
                    out += ch;
                    pos_ += 2;
                    continue;
                }
                if (ch == '}') Fail(pos_, "'}' without a matching '{' (write \"}}\" for a brace)");
                // Leaves pos_ on the '{', where ReadItem expects it.
                return true;
            }
            out += ch;
            ++pos_;
        }
        return false;
    }

    Item ReadItem() {
        // itemStart_ keeps the brace's position so that errors found later in the item can point
        // at its start.
        itemStart_ = pos_++;
        Item item;
        // Spaces may follow the index but not precede it: "{0 ,5}" is accepted, "{ 0}" fails.
        item.index = ReadIndex();
        SkipSpaces();
        if (At(0, ',')) {
            ++pos_;
            SkipSpaces();
            if (At(0, '-')) {
                item.leftAlign = true;
                ++pos_;
            }
            // No spaces are skipped after the minus sign, so "{0,- 5}" fails here.
            item.width = ReadWidth();
            SkipSpaces();
        }
        if (At(0, ':')) {
            // From here on, spaces belong to the item format and are kept.
            ++pos_;
            item.itemFormat = ReadItemFormat();
        }
        if (!At(0, '}')) Fail(itemStart_, "the item is not closed by '}'");
        ++pos_;
        return item;
    }

  private:
    bool At(std::size_t offset, char c) const {
        return pos_ + offset < format_.size() && format_[pos_ + offset] == c;
    }
    bool AtDigit() const {
        return pos_ < format_.size() && format_[pos_] >= '0' && format_[pos_] <= '9';
    }
    void SkipSpaces() {
        while (At(0, ' '))
            ++pos_;
    }

    std::size_t ReadIndex() {
        if (!AtDigit()) Fail(itemStart_, "an item must start with an argument index");
        std::size_t index = 0;
        while (AtDigit()) {
            // With 3 arguments, "{12}" passes at 1 and fails at 12. With no arguments, even index
            // 0 fails.
            index = index * 10 + static_cast<std::size_t>(format_[pos_] - '0');
            // Checked per digit, so a long run of digits cannot overflow.
            if (index >= argCount_) {
                // pos_ is still on the offending digit, so the quoted text ends with it: "{125}"
                // with 3 arguments reports index 12.
                Fail(itemStart_,
                     "argument index " +
                         std::string(format_.substr(itemStart_ + 1, pos_ - itemStart_)) +
                         " is not below the argument count " + std::to_string(argCount_));
            }
            ++pos_;
        }
        return index;
    }

    int ReadWidth() {
        if (!AtDigit()) Fail(itemStart_, "an alignment must be a number");
        int width = 0;
        while (AtDigit()) {
            width = width * 10 + (format_[pos_] - '0');
            // Bounded so a data-supplied width cannot ask for a huge allocation.
            if (width > Formatter::kMaxAlignment) {
                Fail(itemStart_,
                     "the alignment exceeds " + std::to_string(Formatter::kMaxAlignment));
            }
            ++pos_;
        }
        return width;
    }

    std::string ReadItemFormat() {
        std::string itemFormat;
        for (;;) {
            if (pos_ >= format_.size()) Fail(itemStart_, "the item is not closed by '}'");
            const char ch = format_[pos_];
            if (ch == '{' || ch == '}') {
                // Doubled braces are unescaped before a closing brace is considered. In "{0:x}}}"
                // the first two braces become a literal one and the third closes the item, giving
                // the format "x}".
                if (At(1, ch)) {
                    itemFormat += ch;
                    pos_ += 2;
                    continue;
                }
                if (ch == '{') Fail(pos_, "'{' inside a format specifier (write \"{{\")");
                // The closing brace is not consumed; ReadItem checks for it and steps past it.
                return itemFormat;
            }
            itemFormat += ch;
            ++pos_;
        }
    }

    // The position counts bytes in the whole format, so it can lie beyond the excerpt shown.
    [[noreturn]] void Fail(std::size_t at, const std::string& problem) const {
        // The format may be long data; show its start only.
        constexpr std::size_t kShown = 80;
        std::string shown(format_.substr(0, kShown));
        if (format_.size() > kShown) shown += "...";
        throw FormatException("Format string \"" + shown + "\", position " + std::to_string(at) +
                              ": " + problem);
    }

    std::string_view format_;
    std::size_t argCount_;
    std::size_t pos_ = 0;
    std::size_t itemStart_ = 0;
};

}  // namespace

std::string Formatter::Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    // The 16 bytes per argument are only a guess to save reallocations; longer output still grows
    // the string.
    out.reserve(format.size() + 16 * args.size());
    FormatReader reader(format, args.size());
    while (reader.CopyLiteral(out)) {
        const Item item = reader.ReadItem();
        // The index needs no check here, because the reader was given args.size() and rejects
        // anything not below it.
        const std::string text = args[item.index].ToString(item.itemFormat);
        const std::size_t length = Utf8::Length(text);
        const auto width = static_cast<std::size_t>(item.width);
        // The comparison keeps the unsigned subtraction from wrapping. Text longer than the width
        // is kept whole; "42" in width 5 gets 3 spaces, before it by default or after it when
        // left-aligned.
        const std::size_t pad = length < width ? width - length : 0;
        if (!item.leftAlign) out.append(pad, ' ');
        out += text;
        if (item.leftAlign) out.append(pad, ' ');
    }
    return out;
}

}  // namespace engine
