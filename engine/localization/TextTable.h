#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// One culture's texts by key, read from a text table file (format: assets/lang/README.md).
// Tables are outside input: every size is bounded, bad lines are skipped and reported, and
// malformed UTF-8 in a text reads as U+FFFD.
class TextTable {
  public:
    // Bounds of a table file.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr std::size_t kMaxKeyBytes = 128;
    static constexpr std::size_t kMaxEntries = 4096;
    // Problems beyond this many are counted, not listed.
    static constexpr std::size_t kMaxListedProblems = 20;

    // Parse a table's contents. Each problem found (a skipped line, a repaired text) is
    // appended to problems as "line N: what".
    static TextTable Parse(std::string_view contents, std::vector<std::string>& problems);
    // Read and parse a table file. Return nothing (and the reason in error) when the file
    // cannot be read or is larger than kMaxFileBytes.
    static std::optional<TextTable> Load(const std::string& path, std::string& error,
                                         std::vector<std::string>& problems);
    // Return whether the key is a valid key: 1 to kMaxKeyBytes of A-Z a-z 0-9 _ . -
    static bool IsValidKey(std::string_view key);

    // Return the text of the key, or null when the table has none.
    const std::string* Find(std::string_view key) const;
    // Return how many texts the table holds.
    std::size_t size() const { return texts_.size(); }
    // Return every key, sorted.
    std::vector<std::string> Keys() const;

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
};

}  // namespace engine
