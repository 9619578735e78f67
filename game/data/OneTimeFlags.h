#pragma once

#include <array>
#include <memory>

#include "game/data/PropertyArray.h"
#include "game/data/SaveKeys.h"

namespace game {

// Per-slot events that are still to happen once: a flag or table entry is true until the code
// handling its event clears it. Flags and entries act on SaveStore::CurrentSlot.
class OneTimeFlags {
  public:
    OneTimeFlags();
    OneTimeFlags(const OneTimeFlags&) = delete;
    OneTimeFlags& operator=(const OneTimeFlags&) = delete;

    // Return flag n (0..14) of the current slot.
    bool GetFlag(int n);
    // Store flag n (0..14) of the current slot.
    void SetFlag(int n, bool value);

    bool GetFlag0() { return GetFlag(0); }
    bool GetFlag1() { return GetFlag(1); }
    bool GetFlag2() { return GetFlag(2); }
    bool GetFlag3() { return GetFlag(3); }
    bool GetFlag4() { return GetFlag(4); }
    bool GetFlag5() { return GetFlag(5); }
    bool GetFlag6() { return GetFlag(6); }
    bool GetFlag7() { return GetFlag(7); }
    bool GetFlag8() { return GetFlag(8); }
    bool GetFlag9() { return GetFlag(9); }
    bool GetFlag10() { return GetFlag(10); }
    bool GetFlag11() { return GetFlag(11); }
    bool GetFlag12() { return GetFlag(12); }
    bool GetFlag13() { return GetFlag(13); }
    bool GetFlag14() { return GetFlag(14); }
    void SetFlag0(bool value) { SetFlag(0, value); }
    void SetFlag1(bool value) { SetFlag(1, value); }
    void SetFlag2(bool value) { SetFlag(2, value); }
    void SetFlag3(bool value) { SetFlag(3, value); }
    void SetFlag4(bool value) { SetFlag(4, value); }
    void SetFlag5(bool value) { SetFlag(5, value); }
    void SetFlag6(bool value) { SetFlag(6, value); }
    void SetFlag7(bool value) { SetFlag(7, value); }
    void SetFlag8(bool value) { SetFlag(8, value); }
    void SetFlag9(bool value) { SetFlag(9, value); }
    void SetFlag10(bool value) { SetFlag(10, value); }
    void SetFlag11(bool value) { SetFlag(11, value); }
    void SetFlag12(bool value) { SetFlag(12, value); }
    void SetFlag13(bool value) { SetFlag(13, value); }
    void SetFlag14(bool value) { SetFlag(14, value); }

    // Return entry of table 0..7 in the current slot; false for an entry past the table's end.
    // A table outside 0..7 or a negative entry raises IndexOutOfRangeException.
    bool GetTableEntry(int table, int entry);
    // Store entry of table 0..7 in the current slot; an entry past the table's end is ignored.
    void SetTableEntry(int table, int entry, bool value);
    // Make the first-start flag and every flag of the current slot due again, and every entry
    // of every table in all four slots.
    void ResetAll();

    std::array<std::unique_ptr<PropertyArray<bool>>, kOneTimeFlagCount> flags;
    std::array<std::unique_ptr<PropertyTable<bool>>, kOneTimeTableSizes.size()> tables;

  private:
    PropertyTable<bool>& Table(int table, int entry);
};

}  // namespace game
