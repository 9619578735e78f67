// Loads any bytes as the game's save file. Whatever the file holds, every saved value must read
// without a fault, the values used as indices must come out in range, and what was loaded must
// save and load back to the same values.
#include <stdlib.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "framework/storage/FileStorage.h"
#include "fuzz/FuzzTree.h"
#include "game/data/OneTimeFlags.h"
#include "game/data/SaveData.h"
#include "game/data/SaveStore.h"

using orvo::fuzz::FuzzTree;

namespace {

// Puts the input on disk as the main save file, loads it through SaveStore into the SaveData
// singleton and flattens the values into a list of 64-bit numbers. After a save, a reset and a
// second load, a list built the same way must be equal. The temporary folder is made once at
// startup and removed at exit. Its files and the singleton outlive a single input, so each run
// clears both before it loads.
std::filesystem::path gFolder;

// Runs as an exit handler, where an escaping exception would terminate the process, so errors go
// into an error_code that is dropped.
void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
}

// Makes values of different types comparable in one list. A float goes in as its bit pattern, so
// its fraction is kept and a NaN equals itself. Integers and flags convert by value; a negative
// one wraps, so -1 becomes the largest 64-bit number and stays distinct from other values.
template <typename T>
void Add(std::vector<std::uint64_t>& out, T value) {
    // The branch must be chosen at compile time, because bit_cast to 32 bits does not compile for
    // a type of another size such as bool.
    if constexpr (std::is_same_v<T, float>) {
        out.push_back(std::bit_cast<std::uint32_t>(value));
    } else {
        out.push_back(static_cast<std::uint64_t>(value));
    }
}

template <typename T>
void AddAll(std::vector<std::uint64_t>& out, game::PropertyArray<T>& array) {
    for (int i = 0; i < array.Count(); ++i)
        Add(out, array.Get(i));
}

// Goes row by row: a table of 2 rows and 3 columns adds (0,0), (0,1), (0,2), then (1,0) and so on.
template <typename T>
void AddAll(std::vector<std::uint64_t>& out, game::PropertyTable<T>& table) {
    for (int r = 0; r < table.Rows(); ++r) {
        for (int c = 0; c < table.Columns(); ++c)
            Add(out, table.Get(r, c));
    }
}

// Every saved value, in declaration order.
std::vector<std::uint64_t> ReadEverything() {
    // A value is identified only by its position in the list, so the order must be the same in
    // both readings. A new saved value is covered only once it is added here.
    game::SaveData& data = game::SaveData::Instance();
    std::vector<std::uint64_t> values;
    AddAll(values, data.gamepadBindings);
    AddAll(values, data.keyBindings);
    // A braced list in a range for needs one element type, which is why the members are grouped by
    // type into separate loops.
    for (auto* single : {&data.musicVolume, &data.effectsVolume, &data.layoutPreset,
                         &data.currentSlot, &data.languageIndex})
        Add(values, single->Value());
    for (auto* flag : {&data.hapticsEnabled, &data.extraOption, &data.listBadge, &data.invulnerable,
                       &data.lightOption, &data.highQuality, &data.helpPending})
        Add(values, flag->Value());
    Add(values, data.MusicEnabled());
    Add(values, data.SoundEnabled());
    for (auto* array : {&data.slotCharacter, &data.coinsCollected, &data.coins, &data.currentLevel,
                        &data.lastLevel, &data.highestLevel, &data.jumpCount})
        AddAll(values, *array);
    for (auto* array :
         {&data.firstStartPending, &data.firstWinBonusPending, &data.shopHintPending,
          &data.slotEmpty, &data.abilityA, &data.abilityB, &data.abilityC, &data.abilityD})
        AddAll(values, *array);
    for (auto* table : {&data.charactersUnlocked, &data.levelCollectibles, &data.levelsCompleted})
        AddAll(values, *table);
    for (auto& flags : data.oneTimeFlags.flags)
        AddAll(values, *flags);
    for (auto& table : data.oneTimeFlags.tables)
        AddAll(values, *table);
    AddAll(values, data.touchControlScale);
    AddAll(values, data.touchControlPosition);
    AddAll(values, data.touchControlDefaultPosition);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "blocktime-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) FuzzTree::Fail("cannot make a data folder");
    gFolder = pattern;
    // gFolder was constructed before this registration, so it is destroyed only after the handler
    // has used it.
    std::atexit(RemoveFolder);
    if (!engine::Application::SetPersistentDataPath(gFolder.string()))
        FuzzTree::Fail("cannot use the data folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = orvo::PersistentSettings::kFileName;
    for (const auto variant :
         {orvo::FileVariant::Main, orvo::FileVariant::Backup, orvo::FileVariant::Temp})
        orvo::FileStorage::Delete(name, variant);
    // An unreadable copy is moved aside; start each input from an empty folder.
    for (const auto& entry : std::filesystem::directory_iterator(gFolder))
        std::filesystem::remove_all(entry.path());
    {
        // A plain binary stream puts the bytes on disk exactly as given. The enclosing block
        // closes it before the load; otherwise bytes still in the buffer could be missing from the
        // file.
        std::ofstream out(orvo::FileStorage::FullPath(name, orvo::FileVariant::Main),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) FuzzTree::Fail("cannot write the save file");
    }

    // A run that ends early below leaves its values in the singleton, so they are dropped here
    // before the next load.
    game::SaveData::Reset();
    FuzzTree::Must("loading", [] { game::SaveStore::Load(); });
    const std::vector<std::uint64_t> loaded =
        FuzzTree::Must("reading every value", [] { return ReadEverything(); });
    const int slot = game::SaveStore::CurrentSlot();
    if (slot < 0 || slot >= game::kSlotCount) FuzzTree::Fail("current slot out of range");
    const int language = game::SaveStore::GetLanguageIndex();
    // -1 is allowed besides 0 and 1, unlike the slot and the preset, which start at 0.
    if (language < -1 || language > 1) FuzzTree::Fail("language out of range");
    const int preset = game::SaveStore::GetLayoutPreset();
    if (preset < 0 || preset > 2) FuzzTree::Fail("layout preset out of range");
    // These calls work on the current slot, so they come after its range check; only a fault in
    // them matters, not what they return.
    FuzzTree::Must("the current slot's values", [] {
        game::SaveStore::GetCoins();
        game::SaveStore::GetOneTimeFlags().GetTableEntry(6, 24);
        return game::SaveStore::CountCollectibles(game::SaveStore::CurrentSlot());
    });

    if (!game::SaveData::Instance().IsLoaded()) return 0;  // an unreadable file stays aside
    FuzzTree::Must("saving", [] { game::SaveStore::Save(true); });
    // Without this reset, values still in memory could hide ones that the save lost.
    game::SaveData::Reset();
    FuzzTree::Must("loading again", [] { game::SaveStore::Load(); });
    if (FuzzTree::Must("reading again", [] { return ReadEverything(); }) != loaded)
        FuzzTree::Fail("the values changed through a save and a load");
    game::SaveData::Reset();
    return 0;
}
