/*
 * Reads "key = text" lines from a file into a lookup table. Load checks the file and reads it
 * whole, then Parse walks it line by line, trimming, validating and unescaping. A bad line costs
 * only itself: it is noted in the problem list and parsing goes on, whereas an unreadable or
 * oversized file yields no table at all.
 */
#include "engine/localization/TextTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/util/Utf8.h"

namespace engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // A non-blank character exists here, so the second search cannot fail. Only spaces and tabs
    // are trimmed.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Lists problems up to a bound and counts the rest, so a damaged file cannot flood the log.
class Problems {
  public:
    explicit Problems(std::vector<std::string>& out) : out_(out) {}
    // The summary is added when the object goes out of scope, so the list must outlive it. With
    // three problems past the limit, the last entry reads "3 more problems".
    ~Problems() {
        if (unlisted_ > 0) out_.push_back(std::to_string(unlisted_) + " more problems");
    }
    Problems(const Problems&) = delete;
    Problems& operator=(const Problems&) = delete;

    void Add(std::size_t line, std::string_view what) {
        if (listed_ == TextTable::kMaxListedProblems) {
            ++unlisted_;
            return;
        }
        ++listed_;
        out_.push_back("line " + std::to_string(line) + ": " + std::string(what));
    }

  private:
    std::vector<std::string>& out_;
    std::size_t listed_ = 0;
    std::size_t unlisted_ = 0;
};

// Resolve the escapes \n, \t and \\; any other backslash stays as written.
std::string Unescape(std::string_view raw, std::size_t line, Problems& problems) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            text += raw[i];
            continue;
        }
        // A backslash at the very end has no next character; '\0' stands in and matches no escape.
        const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
        if (next == 'n' || next == 't' || next == '\\') {
            text += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
            // Skips the character just consumed. Otherwise the second backslash of \\n would start
            // a new escape, instead of giving a backslash followed by n.
            ++i;
            continue;
        }
        problems.Add(line, "a backslash that starts no escape (\\n, \\t, \\\\) is kept as it is");
        text += '\\';
    }
    return text;
}

}  // namespace

bool TextTable::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == '-';
    });
}

TextTable TextTable::Parse(std::string_view contents, std::vector<std::string>& problemList) {
    TextTable table;
    Problems problems(problemList);
    // Left in place, the mark would become part of the first line and make its key invalid.
    if (contents.starts_with(kByteOrderMark)) contents.remove_prefix(kByteOrderMark.size());
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < contents.size()) {
        // find gives npos, the largest size_t, when the last line has no newline; min turns that
        // into the end of the contents. start then passes the size and the loop ends.
        const std::size_t end = std::min(contents.find('\n', start), contents.size());
        std::string_view line = contents.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Accepts files with Windows line ends.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.size() > kMaxLineBytes) {
            problems.Add(lineNumber,
                         "longer than " + std::to_string(kMaxLineBytes) + " bytes; skipped");
            continue;
        }
        const std::string_view content = TrimBlanks(line);
        // '#' starts a comment only as the first non-blank character; later in a line it belongs
        // to the text.
        if (content.empty() || content.front() == '#') continue;
        // The first '=' separates, so a=b=c gives the key a and the text b=c.
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            problems.Add(lineNumber, "no '=' after the key; skipped");
            continue;
        }
        const std::string_view key = TrimBlanks(content.substr(0, equals));
        if (!IsValidKey(key)) {
            problems.Add(lineNumber, "the key is not 1 to " + std::to_string(kMaxKeyBytes) +
                                         " of A-Z a-z 0-9 _ . -; skipped");
            continue;
        }
        // Tested before the entry limit, so a repeated key in a full table is reported as a repeat
        // and does not stop the parsing.
        if (table.texts_.find(key) != table.texts_.end()) {
            problems.Add(lineNumber,
                         "the key '" + std::string(key) + "' appears again; the first text stays");
            continue;
        }
        if (table.texts_.size() == kMaxEntries) {
            problems.Add(lineNumber, "more than " + std::to_string(kMaxEntries) +
                                         " texts; the rest of the file is ignored");
            break;
        }
        // Trimming comes before unescaping, so a text can begin or end with a tab written as \t.
        // Nothing after '=' gives an empty text, which is stored.
        std::string text = Unescape(TrimBlanks(content.substr(equals + 1)), lineNumber, problems);
        // Only the text needs this check, as a valid key is plain ASCII.
        if (!Utf8::IsValid(text)) {
            problems.Add(lineNumber, "malformed UTF-8 in the text, shown as U+FFFD");
            text = Utf8::Sanitize(text);
        }
        table.texts_.emplace(std::string(key), std::move(text));
    }
    return table;
}

std::optional<TextTable> TextTable::Load(const std::string& path, std::string& error,
                                         std::vector<std::string>& problems) {
    namespace fs = std::filesystem;
    std::error_code code;
    if (!fs::is_regular_file(path, code)) {
        error = "'" + path + "' is not a readable file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, code);
    if (code) {
        error = "'" + path + "' cannot be read: " + code.message();
        return std::nullopt;
    }
    // Tested before the buffer is allocated, so the limit also bounds memory.
    if (size > kMaxFileBytes) {
        error = "'" + path + "' is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, so the number read can match file_size even where
    // text mode would convert line ends.
    std::ifstream in(path, std::ios::binary);
    std::string contents(static_cast<std::size_t>(size), '\0');
    // A file that shrinks while it is read fails here rather than being half read.
    if (!in.read(contents.data(), static_cast<std::streamsize>(size))) {
        error = "'" + path + "' cannot be read";
        return std::nullopt;
    }
    return Parse(contents, problems);
}

// The pointer refers into the table and holds only while that entry exists. Null means the key is
// absent, not that its text is empty.
const std::string* TextTable::Find(std::string_view key) const {
    const auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

std::vector<std::string> TextTable::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(texts_.size());
    for (const auto& [key, text] : texts_)
        keys.push_back(key);
    // Sorted so that the result does not depend on the container's order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace engine
