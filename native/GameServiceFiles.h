#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace native {

// The text files of the local game service. A player file holds "id=<id>" and "alias=<alias>"
// lines; a records file starts with kRecordsHeader and holds one line per record:
// "A<TAB>id<TAB>percent<TAB>time" or "S<TAB>id<TAB>score<TAB>time", each ended by a newline.
// Both are outside input: lengths and counts are bounded, and a file that breaks any rule is
// refused whole.
class GameServiceFiles {
  public:
    static constexpr std::string_view kRecordsHeader = "blocktime-game-service 1";
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr std::size_t kMaxRecords = 10000;
    static constexpr std::size_t kMaxIdBytes = 256;
    static constexpr std::size_t kMaxAliasBytes = 64;

    struct Player {
        std::string id;
        std::string alias;
    };
    struct Achievement {
        double percent = 0.0;
        std::uint64_t time = 0;
    };
    struct Score {
        std::int64_t value = 0;
        std::uint64_t time = 0;
    };
    struct Records {
        std::map<std::string, Achievement> achievements;
        std::map<std::string, Score> scores;
    };

    // Return whether the id may name a player (and so a file): 1 to 64 of letters, digits,
    // '_', '-', '.', not starting with '.'.
    static bool IsValidPlayerId(std::string_view id);
    // Return whether a record id may be stored: 1 to kMaxIdBytes of UTF-8 without control
    // characters.
    static bool IsValidRecordId(std::string_view id);

    static std::optional<Player> ParsePlayer(std::string_view text, std::string* error);
    static std::string WritePlayer(const Player& player);
    static std::optional<Records> ParseRecords(std::string_view text, std::string* error);
    // Return the file text, or nullopt when a record could not be read back (a bad id, a
    // percent that is not finite, too many records).
    static std::optional<std::string> WriteRecords(const Records& records);
};

}  // namespace native
