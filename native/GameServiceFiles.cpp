/*
 * Turns the player and the achievement and score records into text and back, working on strings
 * only. The player is written as key=value lines, the records as a header line followed by lines
 * of four tab-separated fields. Each parser splits its text into views, checks the fields and
 * gives up at the first bad one, so a caller gets a complete result or nullopt. WriteRecords
 * applies the same limits as ParseRecords.
 */
#include "native/GameServiceFiles.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "native/JsonText.h"

namespace native {

namespace {
// "a\nb" gives a and b with endsWithNewline false; "a\n" gives only a, with true. Empty text gives
// no lines and true. The views point into text, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text, bool& endsWithNewline) {
    std::vector<std::string_view> lines;
    endsWithNewline = text.empty() || text.back() == '\n';
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow sets ec, and the end check refuses leftovers, so "12x" fails rather than reading as
    // 12.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool HasControl(std::string_view text) {
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

std::nullopt_t Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

bool GameServiceFiles::IsValidPlayerId(std::string_view id) {
    // The leading dot test also refuses the names "." and "..".
    if (id.empty() || id.size() > 64 || id.front() == '.') return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool GameServiceFiles::IsValidRecordId(std::string_view id) {
    // HasControl keeps out tab and newline, which would split a record into extra fields or lines.
    return !id.empty() && id.size() <= kMaxIdBytes && !HasControl(id) && IsValidUtf8(id);
}

std::optional<GameServiceFiles::Player> GameServiceFiles::ParsePlayer(std::string_view text,
                                                                      std::string* error) {
    if (text.size() > kMaxFileBytes) return Fail(error, "the player file is too large");
    bool ended = false;
    Player player;
    bool hasId = false;
    // Keys may come in any order, and a repeated key overwrites the earlier value. A missing final
    // newline is accepted here, unlike in ParseRecords.
    for (std::string_view line : SplitLines(text, ended)) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // Only the first '=' separates, so alias=a=b gives the alias a=b.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return Fail(error, "a line has no '='");
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (key == "id") {
            if (!IsValidPlayerId(value)) return Fail(error, "the player id is not valid");
            player.id = value;
            hasId = true;
        } else if (key == "alias") {
            if (value.size() > kMaxAliasBytes || HasControl(value) || !IsValidUtf8(value)) {
                return Fail(error, "the alias is not valid");
            }
            player.alias = value;
        } else {
            return Fail(error, "an unknown key");
        }
    }
    if (!hasId) return Fail(error, "the player file names no id");
    if (player.alias.empty()) player.alias = player.id;
    return player;
}

// The fields are written as given, so they must already meet the checks in ParsePlayer to be read
// back.
std::string GameServiceFiles::WritePlayer(const Player& player) {
    return "id=" + player.id + "\nalias=" + player.alias + "\n";
}

std::optional<GameServiceFiles::Records> GameServiceFiles::ParseRecords(std::string_view text,
                                                                        std::string* error) {
    if (text.size() > kMaxFileBytes) return Fail(error, "the records file is too large");
    bool ended = false;
    const std::vector<std::string_view> lines = SplitLines(text, ended);
    if (lines.empty() || lines.front() != kRecordsHeader) {
        return Fail(error, "the records file has no header");
    }
    // A file cut short by a crash ends without its newline; half a record is no record.
    if (!ended) return Fail(error, "the records file is truncated");
    // The header line is not a record; lines is known to be non-empty here, so the subtraction
    // cannot wrap.
    if (lines.size() - 1 > kMaxRecords) return Fail(error, "the records file has too many lines");
    Records records;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        std::string_view fields[4];
        std::size_t start = 0;
        for (int f = 0; f < 4; ++f) {
            const std::size_t tab = line.find('\t', start);
            const bool last = f == 3;
            // The first three fields must end at a tab and the fourth must not, so three or five
            // fields both fail. The line "S\tboard\t250\t9" gives kind S, id board, score 250 and
            // time 9.
            if (last != (tab == std::string_view::npos)) {
                return Fail(error, where + "a record has not four fields");
            }
            fields[f] = line.substr(start, last ? std::string_view::npos : tab - start);
            start = tab + 1;
        }
        const std::string id(fields[1]);
        if (!IsValidRecordId(id)) return Fail(error, where + "the id is not valid");
        std::uint64_t time = 0;
        if (!ParseNumber(fields[3], time)) return Fail(error, where + "the time is not a number");
        if (fields[0] == "A") {
            double percent = 0.0;
            // from_chars also reads "inf" and "nan", hence the isfinite test.
            if (!ParseNumber(fields[2], percent) || !std::isfinite(percent)) {
                return Fail(error, where + "the percent is not a number");
            }
            // emplace leaves an existing entry alone and reports false, which reveals a duplicate.
            // Scores have their own map, so one id may be both an achievement and a board.
            if (!records.achievements.emplace(id, Achievement{percent, time}).second) {
                return Fail(error, where + "the achievement is listed twice");
            }
        } else if (fields[0] == "S") {
            std::int64_t value = 0;
            if (!ParseNumber(fields[2], value)) return Fail(error, where + "the score is bad");
            if (!records.scores.emplace(id, Score{value, time}).second) {
                return Fail(error, where + "the board is listed twice");
            }
        } else {
            return Fail(error, where + "an unknown record kind");
        }
    }
    return records;
}

// Each line ends with a newline, which the truncation test in ParseRecords relies on. Empty
// records give just the header line.
std::optional<std::string> GameServiceFiles::WriteRecords(const Records& records) {
    if (records.achievements.size() + records.scores.size() > kMaxRecords) return std::nullopt;
    std::string out(kRecordsHeader);
    out.push_back('\n');
    for (const auto& [id, achievement] : records.achievements) {
        if (!IsValidRecordId(id) || !std::isfinite(achievement.percent)) return std::nullopt;
        out += "A\t" + id + "\t";
        AppendNumber(out, achievement.percent);
        out.push_back('\t');
        AppendNumber(out, achievement.time);
        out.push_back('\n');
    }
    for (const auto& [id, score] : records.scores) {
        if (!IsValidRecordId(id)) return std::nullopt;
        out += "S\t" + id + "\t";
        AppendNumber(out, score.value);
        out.push_back('\t');
        AppendNumber(out, score.time);
        out.push_back('\n');
    }
    if (out.size() > kMaxFileBytes) return std::nullopt;
    return out;
}

}  // namespace native
