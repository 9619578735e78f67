// Reads any bytes as the local game service's files (records, player, notification schedule).
// What a reader keeps must be written back and read again to the same values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzTree.h"
#include "native/GameServiceFiles.h"
#include "native/JsonText.h"
#include "native/NotificationSchedule.h"

using native::GameServiceFiles;
using native::NotificationSchedule;
using orvo::fuzz::FuzzTree;

// Gives the same text to three parsers in turn, so one input may be accepted by several of them or
// by none. A refusal only skips that parser's block. An accepted result is checked against its
// limits, written, parsed again and compared with the first result.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto records = GameServiceFiles::ParseRecords(text, nullptr)) {
        // The cap holds for achievements and scores together, not for each of them.
        if (records->achievements.size() + records->scores.size() > GameServiceFiles::kMaxRecords)
            FuzzTree::Fail("more records than allowed");
        const auto written = GameServiceFiles::WriteRecords(*records);
        // A refusal to write counts as an error here, so the reader must not accept anything the
        // writer rejects.
        if (!written) FuzzTree::Fail("read records cannot be written");
        const auto again = GameServiceFiles::ParseRecords(*written, nullptr);
        if (!again || again->scores.size() != records->scores.size() ||
            again->achievements.size() != records->achievements.size())
            FuzzTree::Fail("written records do not read back");
        for (const auto& [id, a] : records->achievements) {
            // at throws when the id is missing, so a lost or renamed achievement surfaces even
            // though the counts match. The comparison is exact: the written form has to keep the
            // percent without rounding.
            if (again->achievements.at(id).percent != a.percent) FuzzTree::Fail("percent changed");
        }
    }
    if (auto player = GameServiceFiles::ParsePlayer(text, nullptr)) {
        if (!GameServiceFiles::IsValidPlayerId(player->id)) FuzzTree::Fail("an invalid id kept");
        // The written player goes straight back into the parser, so text that does not parse shows
        // up as an empty result below.
        const auto again =
            GameServiceFiles::ParsePlayer(GameServiceFiles::WritePlayer(*player), nullptr);
        if (!again || again->id != player->id || again->alias != player->alias)
            FuzzTree::Fail("the player does not read back");
    }
    if (auto entries = NotificationSchedule::Parse(text, nullptr)) {
        if (entries->size() > NotificationSchedule::kMaxEntries) FuzzTree::Fail("too many entries");
        const auto written = NotificationSchedule::Write(*entries);
        if (!written) FuzzTree::Fail("a read schedule cannot be written");
        const auto again = NotificationSchedule::Parse(*written, nullptr);
        if (!again || again->size() != entries->size())
            FuzzTree::Fail("schedule does not read back");
        // Entries are compared by position, so a changed order fails as well; the size check
        // before keeps the index valid in both lists.
        for (std::size_t i = 0; i < entries->size(); ++i) {
            if ((*again)[i].identifier != (*entries)[i].identifier ||
                (*again)[i].body != (*entries)[i].body)
                FuzzTree::Fail("a notification changed");
        }
    }
    return 0;
}
