// A full save of a realistic save tree (serialize, temp write, fsync, two renames, directory
// fsync) against a bare baseline that takes the same file system steps with the bytes ready.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/app/Application.h"
#include "framework/storage/FileStorage.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/JsonBinarySerializer.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/SettingsStore.h"
#include "game/data/OneTimeFlags.h"
#include "game/data/SaveData.h"
#include "game/data/SaveStore.h"

namespace {

using orvo::JsonObject;

// Counts the leaves of a tree by recursion, for the "values" counters. A null child adds 0 and an
// empty object or array adds 0, while a node that is neither object nor array adds 1. An object
// holding a number, a null and an array of two strings gives 1 + 0 + 2 = 3. The casts drop const
// just to reach AsObject and AsArray; nothing is changed through the pointers.
int CountValues(const orvo::JsonNode& node) {
    if (auto* object = const_cast<orvo::JsonNode&>(node).AsObject()) {
        int n = 0;
        for (const auto& [key, child] : *object)
            n += child ? CountValues(*child) : 0;
        return n;
    }
    if (auto* array = const_cast<orvo::JsonNode&>(node).AsArray()) {
        int n = 0;
        for (const auto& child : *array)
            n += child ? CountValues(*child) : 0;
        return n;
    }
    return 1;
}

// Save data shaped like the game's: four profile slots with 30 levels each, character unlocks,
// upgrades and abilities; then achievements, leaderboards, input bindings and options.
orvo::JsonObjectPtr SaveTree() {
    // The keys set below are all distinct. A slot takes 10 single values, 30 * 5 level values, 18
    // unlocks, 4 abilities and 36 upgrades, 218 in all. Four slots make 872; 40 achievements, 5
    // leaderboards, 4 * 18 bindings and 8 options and dates bring the sum to 997. Changing a loop
    // bound changes the work measured by FullSave, BareCommit and SerializeOnly alike.
    auto tree = std::make_shared<JsonObject>();
    JsonObject* root = tree.get();
    for (int slot = 0; slot < 4; ++slot) {
        const std::string s = "slot." + std::to_string(slot) + ".";
        JsonObject::SetBool(root, s + "empty", false);
        JsonObject::SetInt(root, s + "character", slot + 3);
        JsonObject::SetInt(root, s + "lastLevel", 17);
        JsonObject::SetInt(root, s + "highestLevel", 18);
        JsonObject::SetInt(root, s + "coins", 12345 + slot);
        JsonObject::SetInt(root, s + "coinsCollected", 98765);
        JsonObject::SetBool(root, s + "firstStart", false);
        JsonObject::SetBool(root, s + "firstWinBonus", false);
        JsonObject::SetInt(root, s + "jumpCount", 2);
        JsonObject::SetString(root, s + "name", "Player " + std::to_string(slot + 1));
        for (int level = 1; level <= 30; ++level) {
            const std::string l = s + "level." + std::to_string(level) + ".";
            // Levels 1 to 17 are completed, which agrees with lastLevel 17 and highestLevel 18
            // above.
            JsonObject::SetBool(root, l + "completed", level < 18);
            JsonObject::SetInt(root, l + "collectible", level % 3);
            JsonObject::SetFloat(root, l + "bestTime", 31.25f + static_cast<float>(level));
            JsonObject::SetInt(root, l + "deaths", level * 7);
            JsonObject::SetInt(root, l + "stars", level % 4);
        }
        for (int c = 0; c < 18; ++c) {
            JsonObject::SetBool(root, s + "unlocked." + std::to_string(c), c < 9);
        }
        for (const char* ability : {"a", "b", "c", "d"}) {
            JsonObject::SetBool(root, s + "ability." + ability, true);
        }
        for (int u = 0; u < 36; ++u) {
            JsonObject::SetInt(root, s + "upgrade." + std::to_string(u), u % 5);
        }
    }
    for (int a = 0; a < 40; ++a) {
        JsonObject::SetInt(root, "achievement.ach_" + std::to_string(a), a * 13);
    }
    for (int b = 0; b < 5; ++b) {
        // The scores exceed the range of a 32-bit int, so they need SetLong, as do the two play
        // dates further down.
        JsonObject::SetLong(root, "leaderboard.board_" + std::to_string(b), 1234567890123LL + b);
    }
    for (int player = 0; player < 4; ++player) {
        const std::string p = "bindings." + std::to_string(player) + ".";
        for (int action = 0; action < 7; ++action) {
            JsonObject::SetInt(root, p + "pad." + std::to_string(action), action);
        }
        for (int action = 0; action < 11; ++action) {
            JsonObject::SetInt(root, p + "key." + std::to_string(action), 97 + action);
        }
    }
    JsonObject::SetBool(root, "musicEnabled", true);
    JsonObject::SetBool(root, "soundEnabled", false);
    JsonObject::SetFloat(root, "options.musicVolume", 0.8f);
    JsonObject::SetFloat(root, "options.effectsVolume", 0.65f);
    JsonObject::SetString(root, "options.language", std::string("en"));
    JsonObject::SetInt(root, "currentSlot", 2);
    JsonObject::SetLong(root, "lastPlayed", 638400000000000000LL);
    JsonObject::SetLong(root, "firstPlayed", 638000000000000000LL);
    return tree;
}

// Gives a benchmark a fresh directory of its own and points the application's persistent data path
// at it, for as long as the object lives. Declare it first in the benchmark: the path is then set
// before anything is loaded or saved, and the directory is removed after the later locals are
// gone. The path setting is global and is not restored by the destructor, so two of these should
// not overlap.
struct Directory {
    Directory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "blocktime-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
        // writable buffer, and the finished name is read back from pattern. Without a directory
        // there is nothing to measure, hence the abort.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        engine::Application::SetPersistentDataPath(path.string());
    }
    ~Directory() {
        // With an error code, a file system error during removal is not thrown out of the
        // destructor; it is ignored.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// The tree is built once, before timing starts, so an iteration covers the save call alone.
void FullSave(benchmark::State& state) {
    Directory directory;
    const auto tree = SaveTree();
    for (auto _ : state) {
        orvo::FileStorage::SaveNode("settings.dat", tree.get());
    }
    // This runs after the timed loop. The tree is serialized once more just to learn its size for
    // the counter, so the cost is not part of the result.
    std::ostringstream out;
    orvo::JsonBinarySerializer().Serialize(out, tree.get());
    state.counters["values"] = CountValues(*tree);
    state.counters["bytes"] = static_cast<double>(out.str().size());
}
BENCHMARK(FullSave)->Unit(benchmark::kMicrosecond);

// Turns a failed step into a benchmark error under the name of that step. It returns to the caller
// in either case and does not leave the timing loop.
void Check(benchmark::State& state, bool ok, const char* step) {
    if (!ok) state.SkipWithError(step);
}

// The same bytes, already serialized, through the steps a durable commit needs: write the temp
// file and fsync it, rename the main file to the backup and the temp file to the main, fsync the
// directory. The least such a save can cost on this disk.
void BareCommit(benchmark::State& state) {
    Directory directory;
    std::ostringstream out;
    // The temporary tree lives until the end of this statement, long enough for the serializer to
    // read it. Doing this before the loop keeps serialization out of the timing.
    orvo::JsonBinarySerializer().Serialize(out, SaveTree().get());
    const std::string bytes = out.str();
    // All three names lie in one directory, so the renames stay within one file system and a
    // single directory fsync covers both.
    const std::string temp = (directory.path / "bare-temp.dat").string();
    const std::string main = (directory.path / "bare.dat").string();
    const std::string backup = (directory.path / "bare-backup.dat").string();
    for (auto _ : state) {
        // After a complete round the temp name has been renamed away, so O_CREAT makes a new file
        // each time; O_TRUNC matters if an earlier round left one behind.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        Check(state, fd >= 0, "open failed");
        // A short write counts as a failure too, since the result has to equal the full size.
        Check(state, ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
              "write failed");
        // The data must reach the disk before the renames. Otherwise a crash could leave the main
        // name pointing at a file whose contents were never stored.
        Check(state, ::fsync(fd) == 0, "fsync failed");
        ::close(fd);
        // The first round has no main file yet to move aside.
        if (::rename(main.c_str(), backup.c_str()) != 0 && errno != ENOENT)
            state.SkipWithError("rename to backup failed");
        // Between the two renames no file has the main name; the previous contents are then under
        // the backup name. Round 1 leaves just bare.dat, round 2 moves that to bare-backup.dat,
        // and from round 3 on the older backup is replaced.
        Check(state, ::rename(temp.c_str(), main.c_str()) == 0, "rename to main failed");
        // A rename changes the directory, not the file, so making it durable takes an fsync on a
        // descriptor of the directory itself.
        const int dir = ::open(directory.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        Check(state, dir >= 0 && ::fsync(dir) == 0, "directory fsync failed");
        ::close(dir);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BareCommit)->Unit(benchmark::kMicrosecond);

// The serialization alone, to show what of the full save is not the disk.
void SerializeOnly(benchmark::State& state) {
    const auto tree = SaveTree();
    for (auto _ : state) {
        // A new stream for each iteration keeps the output from growing across iterations. Its
        // construction and buffer growth are therefore part of the time.
        std::ostringstream out;
        orvo::JsonBinarySerializer().Serialize(out, tree.get());
        // str() copies the buffer, so one copy of the bytes is timed as well.
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(SerializeOnly)->Unit(benchmark::kMicrosecond);

// Four profile slots played through, set as the game sets them: progress, coins, unlocks, levels,
// one-time events, abilities; then the options, bindings and touch layout.
void FillProfiles() {
    using game::SaveStore;
    for (int slot = 0; slot < game::kSlotCount; ++slot) {
        // The slot has to be selected first: most setters below take no slot index.
        SaveStore::SetCurrentSlot(slot);
        SaveStore::SetSlotEmpty(slot, false);
        SaveStore::SetSlotCharacter(slot + 3);
        SaveStore::SetCoins(12345 + slot);
        SaveStore::SetCurrentLevel(17);
        SaveStore::SetHighestLevel(18);
        SaveStore::SetFirstStartPending(false);
        SaveStore::SetFirstWinBonusPending(false);
        SaveStore::SetJumpCount(2);
        SaveStore::SetAbilityA(true);
        SaveStore::SetAbilityB(true);
        for (int type = 2; type < 9; ++type)
            SaveStore::SetCharacterUnlocked(type, true);
        for (int level = 1; level <= game::kCampaignLevelCount; ++level) {
            SaveStore::SetLevelCompleted(level, level < 18);
            SaveStore::SetLevelCollectible(level, level % 3 == 0);
        }
        // Fetched again for each slot, after the slot has been selected, rather than once before
        // the loop.
        game::OneTimeFlags& flags = SaveStore::GetOneTimeFlags();
        for (int n = 0; n < game::kOneTimeFlagCount; ++n)
            flags.SetFlag(n, false);
        // Sets every second entry, starting at 0: a table of 5 entries gets 0, 2 and 4.
        for (int table = 0; table < static_cast<int>(game::kOneTimeTableSizes.size()); ++table) {
            for (int entry = 0; entry < game::kOneTimeTableSizes[static_cast<std::size_t>(table)];
                 entry += 2)
                flags.SetTableEntry(table, entry, false);
        }
    }
    // The loop ends with the last slot selected; this selects slot 2, the same currentSlot that
    // SaveTree stores.
    SaveStore::SetCurrentSlot(2);
    SaveStore::SetMusicVolume(7);
    SaveStore::SetEffectsVolume(6);
    SaveStore::SetLanguageIndex(1);
    for (int player = 0; player < game::kPlayerCount; ++player) {
        for (int action = 0; action < game::kKeyActionCount; ++action)
            SaveStore::SetKeyBinding(player, action, 97 + action);
        SaveStore::SetGamepadBinding(player, 0, 1);
    }
    for (int control = 0; control < game::kTouchControlCount; ++control) {
        SaveStore::SetTouchControlDefaultPosition(control, 40.0f * static_cast<float>(control),
                                                  -25.5f);
        SaveStore::SetTouchControlScale(control, 1.25f);
    }
}

// The game's save: the full profile set written through the save store.
void SaveStoreSave(benchmark::State& state) {
    // The order matters: the directory sets the data path, Reset drops what an earlier benchmark
    // may have left in the shared SaveData, and then Load runs before the profiles are filled.
    Directory directory;
    game::SaveData::Reset();
    game::SaveStore::Load();
    FillProfiles();
    for (auto _ : state) {
        // No setter runs between iterations, so each call is given the same data.
        game::SaveStore::Save(true);
    }
    // Counted before the Reset below, since it reads the shared instance.
    state.counters["values"] = CountValues(*game::SaveData::Instance().Data());
    game::SaveData::Reset();
}
BENCHMARK(SaveStoreSave)->Unit(benchmark::kMicrosecond);

// The same tree saved by a bare settings store: what the save store adds is the difference.
void BareSettingsStoreSave(benchmark::State& state) {
    Directory directory;
    game::SaveData::Reset();
    game::SaveStore::Load();
    FillProfiles();
    // Writes the filled profiles to disk before Reset, so that the bare store below can load them
    // from the same directory. Its "values" counter can be compared with that of SaveStoreSave to
    // check that both save the same amount.
    game::SaveStore::Save(true);
    game::SaveData::Reset();
    orvo::SettingsStore bare(orvo::PersistentSettings::kFileName);
    bare.Load();
    for (auto _ : state) {
        bare.Save(true);
    }
    state.counters["values"] = CountValues(*bare.Data());
}
BENCHMARK(BareSettingsStoreSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
