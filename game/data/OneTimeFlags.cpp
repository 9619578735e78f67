/*
 * Keeps per-slot markers for things that happen once, as saved booleans that start true. The
 * constructor builds them through SaveData, which also registers each for its slot's reset. Single
 * reads and writes go through a range check and the slot SaveStore reports, while ResetAll walks
 * every row of the tables itself.
 */
#include "game/data/OneTimeFlags.h"

#include <string>

#include "game/data/SaveData.h"
#include "game/data/SaveStore.h"

namespace game {

OneTimeFlags::OneTimeFlags() {
    for (std::size_t n = 0; n < flags.size(); ++n) {
        flags[n] = std::make_unique<PropertyArray<bool>>(
            SaveData::CreatePropertyArray(SaveKeys::OneTimeFlags[n], true, kSlotCount, true));
    }
    // Rows are slots and columns are entries; each table has its own width, kOneTimeTableSizes[t].
    for (std::size_t t = 0; t < tables.size(); ++t) {
        tables[t] = std::make_unique<PropertyTable<bool>>(SaveData::CreatePropertyTable(
            SaveKeys::OneTimeTables[t], true, kSlotCount, kOneTimeTableSizes[t], true));
    }
}

bool OneTimeFlags::GetFlag(int n) {
    CheckIndex("OneTimeFlags: flag", n, kOneTimeFlagCount);
    return flags[static_cast<std::size_t>(n)]->Get(SaveStore::Slot());
}

void OneTimeFlags::SetFlag(int n, bool value) {
    CheckIndex("OneTimeFlags: flag", n, kOneTimeFlagCount);
    flags[static_cast<std::size_t>(n)]->Set(SaveStore::Slot(), value);
}

// Leaves the upper bound of entry to the callers, which answer an entry past the last column with
// false or no write instead of an exception.
PropertyTable<bool>& OneTimeFlags::Table(int table, int entry) {
    if (table < 0 || table >= static_cast<int>(tables.size()) || entry < 0) {
        throw engine::IndexOutOfRangeException(
            "OneTimeFlags: table " + std::to_string(table) + ", entry " + std::to_string(entry) +
            " outside tables 0.." + std::to_string(tables.size() - 1) + " and entries from 0");
    }
    return *tables[static_cast<std::size_t>(table)];
}

bool OneTimeFlags::GetTableEntry(int table, int entry) {
    PropertyTable<bool>& cells = Table(table, entry);
    const int slot = SaveStore::Slot();
    if (entry >= cells.Columns()) return false;
    return cells.Get(slot, entry);
}

void OneTimeFlags::SetTableEntry(int table, int entry, bool value) {
    PropertyTable<bool>& cells = Table(table, entry);
    const int slot = SaveStore::Slot();
    if (entry >= cells.Columns()) return;
    cells.Set(slot, entry, value);
}

void OneTimeFlags::ResetAll() {
    // This flag is not among those in flags, so the loop below would miss it.
    SaveStore::SetFirstStartPending(true);
    for (int n = 0; n < kOneTimeFlagCount; ++n)
        SetFlag(n, true);
    for (auto& table : tables) {
        for (int r = 0; r < table->Rows(); ++r) {
            for (int c = 0; c < table->Columns(); ++c)
                table->Set(r, c, true);
        }
    }
}

}  // namespace game
