#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace native {

// A string table of a language folder: lines of "key" = "value"; with /* */ and // comments and
// the escapes \" \\ \n \r \t \uXXXX. The text is outside input: entries and lengths are bounded
// and the result is valid UTF-8.
class StringsFile {
  public:
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxEntries = 4096;
    static constexpr std::size_t kMaxTextBytes = 4096;

    // Return the table, or nullopt with error set to the line and what is wrong.
    static std::optional<std::map<std::string, std::string>> Parse(std::string_view text,
                                                                   std::string* error);
};

}  // namespace native
