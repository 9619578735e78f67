/*
 * Turns the text of a string table into a map, or stops at the first error with its line and
 * reason. Parse checks the total size and hands the text to a Parser made for that one call. Run
 * loops over the entries and drives small readers that share a cursor, pos_, and a message,
 * problem_. Whatever step fails, both are set by the time Fail puts them together, and the entries
 * read so far are dropped.
 */
#include "native/StringsFile.h"

#include <cstdint>

#include "native/JsonText.h"

namespace native {

namespace {

// Works on a view without copying it, so the text must stay alive until Run returns.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<std::map<std::string, std::string>> Run(std::string* error) {
        // A UTF-8 byte order mark would otherwise be reported as a missing quote.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        std::map<std::string, std::string> table;
        for (;;) {
            if (!SkipSpace()) return Fail(error);
            if (pos_ >= text_.size()) return table;
            std::string key;
            std::string value;
            if (!ReadString(key)) return Fail(error);
            // The chain stops at the first reader that fails, so problem_ and pos_ describe that
            // failure and no later one.
            if (!SkipSpace() || !Expect('=') || !SkipSpace() || !ReadString(value) ||
                !SkipSpace() || !Expect(';')) {
                return Fail(error);
            }
            // At the limit a key already in the table is still let in, because it replaces a value
            // and the map does not grow. Of duplicate keys the last one wins.
            if (table.size() >= StringsFile::kMaxEntries && !table.contains(key)) {
                problem_ = "more than " + std::to_string(StringsFile::kMaxEntries) + " entries";
                return Fail(error);
            }
            table[std::move(key)] = std::move(value);
        }
    }

  private:
    std::nullopt_t Fail(std::string* error) const {
        if (error != nullptr) *error = "line " + std::to_string(Line()) + ": " + problem_;
        return std::nullopt;
    }
    // Counts the newlines before the cursor, starting at 1: with two of them behind pos_ the
    // answer is 3. The scan runs just once, when parsing has failed.
    int Line() const {
        int line = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i)
            line += text_[i] == '\n';
        return line;
    }
    // Passes blanks and comments in any mix. Reaching the end of the text is a success too; false
    // means an unclosed block comment, with the cursor left at its start so that the error names
    // the line where it opens.
    bool SkipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (text_.substr(pos_, 2) == "//") {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else if (text_.substr(pos_, 2) == "/*") {
                // Searching from pos_ + 2 keeps the star of the opening mark from also closing the
                // comment.
                const std::size_t end = text_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) {
                    problem_ = "a comment is not closed";
                    return false;
                }
                pos_ = end + 2;
            } else {
                return true;
            }
        }
        return true;
    }
    // On a mismatch the cursor stays where it is, so the error names the line of the unexpected
    // character.
    bool Expect(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        problem_ = std::string("'") + c + "' expected";
        return false;
    }
    // Encodes a code point in one to four bytes: the first carries the length and the top bits,
    // each further one six bits. For 0x20AC the third branch gives 0xE0 | 2 = 0xE2, 0x80 | 2 =
    // 0x82 and 0x80 | 0x2C = 0xAC.
    static void AppendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    bool ReadHex4(std::uint32_t& code) {
        // Covers all four reads of the loop at once.
        if (pos_ + 4 > text_.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return false;
            }
        }
        return true;
    }
    // Starts just after the backslash. Its failures leave problem_ alone; ReadString sets the
    // message for them.
    bool ReadEscape(std::string& out) {
        if (pos_ >= text_.size()) return false;
        const char c = text_[pos_++];
        switch (c) {
            case '"':
                out.push_back('"');
                return true;
            case '\\':
                out.push_back('\\');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u': {
                std::uint32_t code = 0;
                if (!ReadHex4(code)) return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (text_.substr(pos_, 2) != "\\u") return false;
                    pos_ += 2;
                    if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return false;
                }
                AppendUtf8(out, code);
                return true;
            }
            default:
                return false;
        }
    }
    bool ReadString(std::string& out) {
        if (!Expect('"')) return false;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            if (out.size() > StringsFile::kMaxTextBytes) {
                problem_ = "a text is longer than " + std::to_string(StringsFile::kMaxTextBytes) +
                           " bytes";
                return false;
            }
            const char c = text_[pos_++];
            if (c == '\\') {
                if (!ReadEscape(out)) {
                    problem_ = "a bad escape";
                    return false;
                }
            } else {
                out.push_back(c);
            }
        }
        // The loop ends at a quote or at the end of the text; just the first is a complete text.
        if (pos_ >= text_.size()) {
            problem_ = "a text is not closed";
            return false;
        }
        ++pos_;
        // Checked on the decoded text, so bytes copied straight from the input are covered as well
        // as the escapes.
        if (!IsValidUtf8(out)) {
            problem_ = "a text is not UTF-8";
            return false;
        }
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string problem_;
};

}  // namespace

std::optional<std::map<std::string, std::string>> StringsFile::Parse(std::string_view text,
                                                                     std::string* error) {
    if (text.size() > kMaxBytes) {
        // No line number here, since nothing has been parsed yet.
        if (error != nullptr) *error = "the table is larger than " + std::to_string(kMaxBytes);
        return std::nullopt;
    }
    return Parser(text).Run(error);
}

}  // namespace native
