/*
 * Exercises the save data from its defaults through a write to the file and back, including
 * incomplete and damaged files. Tests set values through SaveStore, which marks the shared
 * SaveData instance dirty on a real change, then restart or reload and read them again. The
 * instance caches what it has read, so a changed file shows only after a reset followed by a load.
 * Further tests cover reads before the load, the limit on per-slot containers and destruction at
 * process exit.
 */
#include "game/data/SaveData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/util/Debug.h"
#include "framework/sound/SoundManager.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/SettingsStore.h"
#include "game/data/SaveStore.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class SaveDataTest : public testing::GameTest {
  protected:
    // Write a save file holding only the given values, as another build would have left it.
    void WriteSaveFile(const std::function<void(orvo::JsonObject*)>& fill) {
        // The file goes through a store of its own, so the live save data does not see the values
        // until Reload. Save(true) forces the write, whether or not the store counts as changed.
        orvo::SettingsStore file(orvo::PersistentSettings::kFileName);
        file.Load();
        fill(file.Data().get());
        file.Save(true);
    }
    // Forget the save data and load it from the file.
    void Reload() {
        // The reset comes first because values already read are cached and would hide what the
        // file now holds.
        SaveData::Reset();
        SaveStore::Load();
    }
};

TEST_F(SaveDataTest, AFirstStartWithoutAFileReadsTheDefaultsAndWritesNothing) {
    // A leftover file would turn the checks below into checks of its contents, so the test stops
    // here.
    ASSERT_FALSE(std::filesystem::exists(SaveFilePath()));
    EXPECT_EQ(SaveStore::CurrentSlot(), 0);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(SaveStore::IsSlotEmpty(slot));
        EXPECT_EQ(SaveStore::GetCoinsOf(slot), 0);
        EXPECT_EQ(SaveStore::GetLastLevelOf(slot), 1);
        EXPECT_EQ(SaveStore::GetSlotCharacterOf(slot), 0);
    }
    EXPECT_EQ(SaveStore::CurrentLevel(), 1);
    EXPECT_EQ(SaveStore::GetHighestLevel(), 1);
    EXPECT_EQ(SaveStore::GetCoinsCollected(), 0);
    EXPECT_EQ(SaveStore::GetJumpCount(), 1);
    EXPECT_EQ(SaveStore::GetMusicVolume(), 10);
    EXPECT_EQ(SaveStore::GetEffectsVolume(), 10);
    EXPECT_EQ(SaveStore::GetLanguageIndex(), -1);
    EXPECT_EQ(SaveStore::GetLayoutPreset(), 0);
    EXPECT_TRUE(SaveStore::GetHapticsEnabled());
    EXPECT_TRUE(SaveStore::GetFirstStartPending());
    EXPECT_TRUE(SaveStore::GetHelpPending());
    EXPECT_TRUE(SaveData::Instance().MusicEnabled());

    // All players share one row of gamepad defaults, while the keyboard has a row per player, with
    // the action as the column. The loop reads keys[player], so the table needs at least
    // kPlayerCount rows.
    const int pad[] = {8, 10, 12, 5, 13, 11, 9};
    const int keys[][kKeyActionCount] = {
        {32, 101, 9, 306, 308, 13, 27, 97, 100, 119, 115},
        {256, 265, 257, 259, 263, 271, 266, 260, 262, 264, 261},
        {296, 296, 296, 296, 296, 296, 296, 296, 296, 296, 296},
        {296, 296, 296, 296, 296, 296, 296, 296, 296, 296, 296},
    };
    for (int player = 0; player < kPlayerCount; ++player) {
        for (int action = 0; action < kGamepadActionCount; ++action)
            EXPECT_EQ(SaveStore::GetGamepadBinding(player, action), pad[action]) << player;
        for (int action = 0; action < kKeyActionCount; ++action)
            EXPECT_EQ(SaveStore::GetKeyBinding(player, action), keys[player][action]) << player;
    }

    // Checked after all the reads above, which shows that reading a default neither stores it nor
    // marks the data as changed.
    EXPECT_FALSE(SaveData::Instance().IsDirty());
    EXPECT_EQ(SaveData::Instance().Data()->Count(), 0) << "no key is written before a change";
    SaveStore::Save();
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath())) << "an unforced save wrote a file";
}

TEST_F(SaveDataTest, ValuesRoundTripThroughTheFileAndAnUnchangedSetLeavesTheStoreClean) {
    // Each value differs from its default, for example 120 where key action 3 of player 1 starts
    // as 259. A value equal to its default would count as no change and prove nothing about the
    // file.
    SaveStore::SetCoins(1234);
    SaveStore::SetKeyBinding(1, 3, 120);
    SaveStore::SetTouchControlPosition(4, 12.5f, -3.25f);
    SaveStore::SetSlotCharacter(7);
    SaveStore::SetLanguageIndex(1);
    SaveStore::SetSlotEmpty(2, false);
    EXPECT_TRUE(SaveData::Instance().IsDirty());

    Restart();
    EXPECT_EQ(SaveStore::GetCoins(), 1234);
    EXPECT_EQ(SaveStore::GetKeyBinding(1, 3), 120);
    // 12.5 and -3.25 are exact in binary, so the round trip can be compared without a tolerance.
    EXPECT_EQ(SaveStore::GetTouchControlPosition(4).x, 12.5f);
    EXPECT_EQ(SaveStore::GetTouchControlPosition(4).y, -3.25f);
    EXPECT_EQ(SaveStore::GetSlotCharacter(), 7);
    EXPECT_EQ(SaveStore::GetLanguageIndex(), 1);
    EXPECT_FALSE(SaveStore::IsSlotEmpty(2));

    SaveStore::SetCoins(1234);
    SaveStore::SetKeyBinding(1, 3, 120);
    SaveStore::SetTouchControlPosition(4, 12.5f, -3.25f);
    // The coins end at the value they started with, yet the store stays dirty: the flag records
    // that a change happened and is not worked out by comparing with the file.
    SaveStore::SetCoins(0);
    SaveStore::SetCoins(1234);
    EXPECT_TRUE(SaveData::Instance().IsDirty()) << "a real change marks the store";
    SaveStore::Save();
    // 7 equals the saved value and 10 equals a default that was never set, and both count as
    // unchanged.
    SaveStore::SetSlotCharacter(7);
    SaveStore::SetMusicVolume(10);
    EXPECT_FALSE(SaveData::Instance().IsDirty());
}

TEST_F(SaveDataTest, TransientValuesStartFromTheirDefaultsAfterARestart) {
    SaveStore::SetMenuFlag(true);
    SaveStore::SetLevelVariantFlag(true);
    SaveStore::SetPlayerCharacter(2, 9);
    EXPECT_FALSE(SaveData::Instance().IsDirty()) << "transient values are not saved";
    // A saved value makes the store dirty, so the restart has something to write and would expose
    // a transient value that slipped into the file.
    SaveStore::SetCoins(5);
    Restart();
    EXPECT_FALSE(SaveStore::GetMenuFlag());
    EXPECT_FALSE(SaveStore::GetLevelVariantFlag());
    for (int player = 0; player < kPlayerCount; ++player) {
        EXPECT_EQ(SaveStore::GetPlayerCharacter(player),
                  SaveData::kInitialPlayerCharacters[static_cast<std::size_t>(player)]);
    }
}

TEST_F(SaveDataTest, AFileOfAnOlderBuildLoadsDefaultsForWhatItLacks) {
    // Slot 0 is current by default, so GetCoins reads slot0.coins. The unknown key must not
    // disturb the load.
    WriteSaveFile([](orvo::JsonObject* root) {
        orvo::JsonObject::SetInt(root, "slot0.coins", 77);
        orvo::JsonObject::SetInt(root, "key0.0", 120);
        orvo::JsonObject::SetBool(root, "somethingRetired", true);
    });
    Reload();
    EXPECT_EQ(SaveStore::GetCoins(), 77);
    EXPECT_EQ(SaveStore::GetKeyBinding(0, 0), 120);
    // The default applies per value, not per group: action 1 falls back to 101 although its
    // neighbour, action 0, is in the file.
    EXPECT_EQ(SaveStore::GetKeyBinding(0, 1), 101);
    EXPECT_EQ(SaveStore::CurrentLevel(), 1);
    EXPECT_EQ(SaveStore::GetMusicVolume(), 10);
    // Emptiness is a flag of its own, so a slot with 77 coins still reads as empty when the flag
    // is absent.
    EXPECT_TRUE(SaveStore::IsSlotEmpty(0));
    EXPECT_EQ(SaveStore::GetTouchControlScale(9), 1.0f);
}

TEST_F(SaveDataTest, SavedIndicesOutOfRangeAreRepairedWithOneWarningEach) {
    struct Case {
        const char* key;
        int stored;
        int expected;
        int (*read)();
    };
    // A bad slot or language falls back to its default, 0 or -1, while a bad layout preset is
    // clamped to the nearest end: -4 gives 0 and 9 gives 2. The last row of each key is valid, so
    // a value still in the file when the next key's rows begin adds no warning.
    const Case cases[] = {
        {"currentSlot", 4, 0, SaveStore::CurrentSlot},
        {"currentSlot", -1, 0, SaveStore::CurrentSlot},
        {"currentSlot", 3, 3, SaveStore::CurrentSlot},
        {"language", 2, -1, SaveStore::GetLanguageIndex},
        {"language", -2, -1, SaveStore::GetLanguageIndex},
        {"language", 1, 1, SaveStore::GetLanguageIndex},
        {"touchLayoutPreset", -4, 0, SaveStore::GetLayoutPreset},
        {"touchLayoutPreset", 9, 2, SaveStore::GetLayoutPreset},
        {"touchLayoutPreset", 2, 2, SaveStore::GetLayoutPreset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        WriteSaveFile(
            [&](orvo::JsonObject* root) { orvo::JsonObject::SetInt(root, c.key, c.stored); });
        // A fresh capture per row, so that only this reload is counted.
        engine::LogCapture log;
        Reload();
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.stored == c.expected ? 0 : 1);
        // GetCoins goes through the current slot, so an index of 4 left unrepaired would point
        // past the last slot.
        EXPECT_NO_THROW(SaveStore::GetCoins()) << "slot operations work after the load";
    }

    // All three damaged at once: three warnings, and the repairs are saved.
    WriteSaveFile([](orvo::JsonObject* root) {
        orvo::JsonObject::SetInt(root, "currentSlot", 40);
        orvo::JsonObject::SetInt(root, "language", 7);
        orvo::JsonObject::SetInt(root, "touchLayoutPreset", 3);
    });
    // One capture spans both reloads: the count stays at 3 instead of reaching 6 only if the
    // second load finds valid values.
    engine::LogCapture log;
    Reload();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 3);
    // This save is not forced, so a repair has to mark the store as changed in order to be
    // written.
    SaveStore::Save();
    Reload();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 3) << "the repaired values were saved";
    EXPECT_EQ(SaveStore::CurrentSlot(), 0);
    EXPECT_EQ(SaveStore::GetLanguageIndex(), -1);
    EXPECT_EQ(SaveStore::GetLayoutPreset(), 2);
}

// The host's sound manager is there before the save data loads: the load hands it the saved mutes.
TEST_F(SaveDataTest, TheSavedMutesReachTheSoundManagerOnLoad) {
    orvo::SoundManager* manager = orvo::SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Enabled false corresponds to muted true. The mutes are cleared by hand afterwards so that
    // the final checks can pass only through the load, not through an effect of these setters.
    SaveData::Instance().SetMusicEnabled(false);
    SaveData::Instance().SetSoundEnabled(false);
    // As a fresh manager of the next run starts.
    manager->SetMusicMuted(false);
    manager->SetSoundMuted(false);
    Restart();
    EXPECT_TRUE(manager->IsMusicMuted());
    EXPECT_TRUE(manager->IsSoundMuted());
}

TEST_F(SaveDataTest, AReadBeforeTheLoadIsReported) {
    SaveData::Reset();
    // Creates the instance without loading it, the state in which a read is a mistake by the
    // caller.
    SaveData::Instance();
#ifdef NDEBUG
    // With NDEBUG the read logs an error naming the key and carries on. Otherwise it ends the
    // process, which needs a death test.
    engine::LogCapture log;
    SaveStore::GetCoins();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "slot0.coins"));
    log.Clear();
    SaveStore::GetCoins();
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << "the cached value is not read again";
#else
    EXPECT_DEATH(SaveStore::GetCoins(), "before the settings were loaded");
#endif
}

TEST_F(SaveDataTest, APerSlotContainerHasAtMostOneElementPerSlot) {
    // The last argument marks the container as per slot, which limits its first dimension to
    // kSlotCount. Without it, 12 elements are accepted.
    EXPECT_THROW(SaveData::CreatePropertyArray<int>("test{0}", 0, kSlotCount + 1, true),
                 engine::ArgumentOutOfRangeException);
    EXPECT_THROW(SaveData::CreatePropertyTable<bool>("test{0}.{1}", false, kSlotCount + 1, 2, true),
                 engine::ArgumentOutOfRangeException);
    EXPECT_EQ(SaveData::CreatePropertyArray<float>("test{0}", 1.0f, 12, false).Count(), 12);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The save data lives until the process exits; its destruction then must not touch state that
// static destruction has already taken down.
TEST(SaveDataExitTest, TheProcessExitsCleanlyWithTheSaveDataAlive) {
    // The statement runs in a child process, where std::exit runs the static destructors. A crash
    // in one of them would change the exit status and fail the test.
    EXPECT_EXIT(
        {
            SaveData::Instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace game
