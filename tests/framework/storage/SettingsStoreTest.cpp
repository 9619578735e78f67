/*
 * Tests how a settings store loads, saves and recovers save.dat, which can exist as a main, a
 * backup and a temp variant. Load prefers the main copy and falls back to the backup; copies it
 * cannot read are moved to a numbered save-unreadable name before saving is allowed. Save then
 * writes when the store is dirty or the save is forced, and the previous main becomes the backup.
 * The tests plant good or broken files, load, and then check the tree, the log and the files on
 * disk.
 */
#include "framework/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/storage/FileStorage.h"
#include "framework/storage/JsonArray.h"
#include "framework/storage/PersistentSettings.h"
#include "tests/support/StorageFixture.h"

namespace orvo {
namespace {

using engine::LogCapture;
using engine::LogType;

// Counts the hook calls, which shows whether a save went on to write or returned early.
class CountingStore : public SettingsStore {
  public:
    using SettingsStore::SettingsStore;
    int loadedCalls = 0;
    int savingCalls = 0;

  protected:
    void OnLoaded() override { ++loadedCalls; }
    void OnSaving() override { ++savingCalls; }
};

class SettingsStoreTest : public testing::StorageFixture {
  protected:
    // Write a tree to one variant as the storage would.
    void Store(FileVariant variant, const JsonNodePtr& tree) {
        // Saving under a name of its own and then moving the result plants a single variant and
        // leaves the other copies of save.dat alone.
        FileStorage::SaveNode("scratch", tree.get());
        FileStorage::MoveVariant("scratch", FileVariant::Main, "save.dat", variant, true);
    }
    static JsonObjectPtr TreeWith(std::int32_t value) {
        auto tree = std::make_shared<JsonObject>();
        JsonObject::SetInt(tree.get(), "slot.value", value);
        return tree;
    }
};

TEST_F(SettingsStoreTest, SavesOnlyWhenLoadedAndDirtyOrForced) {
    CountingStore store("save.dat");
    JsonObject::SetInt(store.Data().get(), "a", 1);
    store.MarkDirty();
    store.Save(true);  // never loaded: nothing is written
    EXPECT_FALSE(FileStorage::Exists("save.dat"));
    EXPECT_TRUE(store.IsDirty());

    // Loading without a file still counts as loaded. The tree is replaced by an empty one and the
    // dirty flag is cleared.
    store.Load();
    EXPECT_TRUE(store.IsLoaded());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.Data()->Count(), 0);  // the unsaved change is gone
    EXPECT_EQ(store.loadedCalls, 1);

    store.Save(false);
    EXPECT_FALSE(FileStorage::Exists("save.dat"));

    JsonObject::SetInt(store.Data().get(), "a", 2);
    store.MarkDirty();
    store.Save(false);
    EXPECT_TRUE(Has("save.dat", FileVariant::Main));
    EXPECT_FALSE(store.IsDirty());
    // A backup appears only when a save finds an earlier main to keep, so its absence here proves
    // that this call did not write.
    store.Save(false);
    EXPECT_FALSE(Has("save.dat", FileVariant::Backup));  // the second save wrote nothing
    store.Save(true);
    EXPECT_TRUE(Has("save.dat", FileVariant::Backup));
    // Five saves were asked for, but only the dirty one and the last forced one got as far as the
    // hook.
    EXPECT_EQ(store.savingCalls, 2);

    CountingStore fresh("save.dat");
    fresh.Load();
    EXPECT_EQ(JsonObject::GetInt(fresh.Data().get(), "a", 0), 2);
}

TEST_F(SettingsStoreTest, AFailedSaveKeepsTheStoreDirtyAndTheFileIntact) {
    SettingsStore store("save.dat");
    store.Load();
    JsonObject::SetInt(store.Data().get(), "a", 1);
    store.MarkDirty();
    store.Save();
    JsonObject::SetInt(store.Data().get(), "a", 2);
    store.MarkDirty();
    // A directory where the temp file goes makes the write fail.
    std::filesystem::create_directory(PathOf("save.dat", FileVariant::Temp));
    EXPECT_THROW(store.Save(), engine::IOException);
    // The flag may be cleared only after the write has succeeded. Cleared earlier, the value 2
    // would look saved and an unforced save would skip it.
    EXPECT_TRUE(store.IsDirty());
    std::filesystem::remove(PathOf("save.dat", FileVariant::Temp));
    SettingsStore reread("save.dat");
    reread.Load();
    EXPECT_EQ(JsonObject::GetInt(reread.Data().get(), "a", 0), 1);
    store.Save();
    reread.Load();
    EXPECT_EQ(JsonObject::GetInt(reread.Data().get(), "a", 0), 2);
}

TEST_F(SettingsStoreTest, AnUnreadableMainGivesTheBackupsTree) {
    struct Case {
        const char* label;
        std::function<void()> breakMain;
    };
    // The first row gives its length, 2, because the leading zero byte would otherwise end the
    // string. The second is well formed, but its root is an array where the store needs an object,
    // so it counts as unreadable too.
    const Case cases[] = {
        {"truncated",
         [&] { WriteFile("save.dat", FileVariant::Main, std::string("\x00\x01", 2)); }},
        {"array root",
         [&] {
             auto array = std::make_shared<JsonArray>();
             array->Add(std::make_shared<JsonObject>());
             Store(FileVariant::Main, array);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Store(FileVariant::Backup, TreeWith(7));
        c.breakMain();
        LogCapture log;
        SettingsStore store("save.dat");
        store.Load();
        EXPECT_EQ(JsonObject::GetInt(store.Data().get(), "slot.value", 0), 7);
        EXPECT_EQ(store.Data()->Count(), 1);  // nothing of the failed attempt is left
        EXPECT_TRUE(log.Contains(LogType::Error, "save.dat"));
        FileStorage::Delete("save.dat");
    }
}

TEST_F(SettingsStoreTest, UnreadableCopiesAreMovedAsideBeforeAnySave) {
    WriteFile("save.dat", FileVariant::Main,
              "\x07"
              "main is broken");
    // The literal is split to end the hex escape: in one piece, \x07backup would take b, a and c
    // as further hex digits.
    WriteFile("save.dat", FileVariant::Backup,
              "\x07"
              "backup is broken");
    LogCapture log;
    SettingsStore store("save.dat");
    store.Load();
    // With neither copy readable the store starts from an empty tree. It may save, because the
    // broken bytes are already out of the way.
    EXPECT_EQ(store.Data()->Count(), 0);
    EXPECT_TRUE(store.IsLoaded());
    EXPECT_TRUE(log.Contains(LogType::Error, "save-unreadable-1.dat"));
    EXPECT_EQ(ReadFile("save-unreadable-1.dat", FileVariant::Main),
              "\x07"
              "main is broken");
    // Both copies go aside under the same number and keep their variants, so they stay
    // recognisable as a pair.
    EXPECT_EQ(ReadFile("save-unreadable-1.dat", FileVariant::Backup),
              "\x07"
              "backup is broken");

    JsonObject::SetInt(store.Data().get(), "fresh", 1);
    // Two saves fill the main and then the backup, so broken copies left in place would be gone
    // after them.
    store.Save(true);
    store.Save(true);

    // A second breakage takes the next free name; the first copies stay untouched.
    WriteFile("save.dat", FileVariant::Main,
              "\x07"
              "broken again");
    WriteFile("save.dat", FileVariant::Backup,
              "\x07"
              "broken again");
    store.Load();
    EXPECT_EQ(ReadFile("save-unreadable-1.dat", FileVariant::Main),
              "\x07"
              "main is broken");
    EXPECT_EQ(ReadFile("save-unreadable-2.dat", FileVariant::Main),
              "\x07"
              "broken again");
}

TEST_F(SettingsStoreTest, ABrokenMainIsMovedAsideSoItCannotDisplaceTheGoodBackup) {
    Store(FileVariant::Backup, TreeWith(3));
    WriteFile("save.dat", FileVariant::Main, "\x09");
    SettingsStore store("save.dat");
    store.Load();
    EXPECT_EQ(JsonObject::GetInt(store.Data().get(), "slot.value", 0), 3);
    EXPECT_EQ(ReadFile("save-unreadable-1.dat", FileVariant::Main), "\x09");
    // The backup supplied the tree but was not promoted, so there is no main until the next save.
    EXPECT_FALSE(Has("save.dat", FileVariant::Main));
    JsonObject::SetInt(store.Data().get(), "slot.value", 4);
    store.Save(true);
    // The good backup is still the backup: the broken main never took its place.
    FileStorage::Copy("save.dat", FileVariant::Backup, "old.dat", FileVariant::Main, true);
    // The backup was copied to the main variant of another name, so an ordinary load can read it.
    SettingsStore old("old.dat");
    old.Load();
    EXPECT_EQ(JsonObject::GetInt(old.Data().get(), "slot.value", 0), 3);
}

TEST_F(SettingsStoreTest, WithoutAFreeAsideNameSavingStaysOffEvenWhenTheBackupRead) {
    // Takes the numbers that the search for a free name tries, so the broken main has nowhere to
    // go.
    for (int index = 1; index <= 1000; ++index)
        WriteFile("save-unreadable-" + std::to_string(index) + ".dat", FileVariant::Main, "taken");
    Store(FileVariant::Backup, TreeWith(3));
    WriteFile("save.dat", FileVariant::Main,
              "\x09"
              "broken");
    LogCapture log;
    SettingsStore store("save.dat");
    store.Load();
    EXPECT_EQ(JsonObject::GetInt(store.Data().get(), "slot.value", 0), 3);
    // The backup's tree can be used, but the store does not count as loaded, and that blocks even
    // forced saves. Otherwise the first save would turn the broken main into the backup and the
    // second would drop it.
    EXPECT_FALSE(store.IsLoaded());
    EXPECT_TRUE(log.Contains(LogType::Error, "saving is off"));
    store.Save(true);
    store.Save(true);
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main),
              "\x09"
              "broken");

    // Once a move succeeds, saving is back on.
    std::filesystem::remove(PathOf("save-unreadable-500.dat"));
    // 500 is the only gap in the sequence, so this load has to pass over the taken numbers before
    // it to find the place.
    store.Load();
    EXPECT_TRUE(store.IsLoaded());
    EXPECT_EQ(ReadFile("save-unreadable-500.dat", FileVariant::Main),
              "\x09"
              "broken");
}

TEST_F(SettingsStoreTest, AnAsideNameTakenByWhatIsNotAFileGoesOnToTheNextNumber) {
    namespace fs = std::filesystem;
    struct Case {
        const char* label;
        FileVariant variant;
        // Occupies the given path with something other than a regular file.
        std::function<void(const fs::path&)> take;
    };
    // A dangling link is the subtle case: a check that follows links finds no target and would
    // call the name free. A number is also passed over when only its temp variant is taken, as the
    // last row shows.
    const Case cases[] = {
        {"directory at main", FileVariant::Main,
         [](const fs::path& path) { fs::create_directory(path); }},
        {"FIFO at backup", FileVariant::Backup,
         [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"dangling link at main", FileVariant::Main,
         [](const fs::path& path) { fs::create_symlink(path.string() + "-nowhere", path); }},
        {"dangling link at temp", FileVariant::Temp,
         [](const fs::path& path) { fs::create_symlink(path.string() + "-nowhere", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path taken = PathOf("save-unreadable-1.dat", c.variant);
        c.take(taken);
        WriteFile("save.dat", FileVariant::Main, "\x07main");
        WriteFile("save.dat", FileVariant::Backup,
                  "\x07"
                  "backup");
        LogCapture log;
        SettingsStore store("save.dat");
        store.Load();
        EXPECT_TRUE(store.IsLoaded());
        EXPECT_EQ(ReadFile("save-unreadable-2.dat", FileVariant::Main), "\x07main");
        EXPECT_EQ(ReadFile("save-unreadable-2.dat", FileVariant::Backup),
                  "\x07"
                  "backup");
        EXPECT_FALSE(FileStorage::Exists("save.dat"));
        // symlink_status looks at the link and not at its target, so a dangling link still counts
        // as present. What held the name must not be replaced or removed.
        EXPECT_TRUE(fs::exists(fs::symlink_status(taken)));
        // Frees both numbers again, since the next case expects to block 1 and to land on 2.
        for (const char* aside : {"save-unreadable-1.dat", "save-unreadable-2.dat"}) {
            for (const FileVariant variant :
                 {FileVariant::Main, FileVariant::Backup, FileVariant::Temp})
                fs::remove(PathOf(aside, variant));
        }
    }
}

TEST_F(SettingsStoreTest, AnUnreadableBackupBesideAGoodMainIsMovedAside) {
    Store(FileVariant::Main, TreeWith(5));
    WriteFile("save.dat", FileVariant::Backup, "\x07older");
    LogCapture log;
    SettingsStore store("save.dat");
    store.Load();
    EXPECT_EQ(JsonObject::GetInt(store.Data().get(), "slot.value", 0), 5);
    EXPECT_TRUE(store.IsLoaded());
    // The log gives the name on disk, where the backup variant carries a -backup suffix before the
    // extension.
    EXPECT_TRUE(log.Contains(LogType::Error, "save-unreadable-1-backup.dat"));
    EXPECT_EQ(ReadFile("save-unreadable-1.dat", FileVariant::Backup), "\x07older");
    // These saves give save.dat a new backup, made from the good main; the older bytes must
    // survive under the aside name.
    store.Save(true);
    store.Save(true);
    EXPECT_EQ(ReadFile("save-unreadable-1.dat", FileVariant::Backup), "\x07older");
    EXPECT_FALSE(Has("save-unreadable-1.dat", FileVariant::Main));
}

// A directory at a copy's name can be neither read nor replaced: it goes aside with what it holds,
// like an unreadable copy, and saving goes on.
TEST_F(SettingsStoreTest, ADirectoryAtACopysNameIsMovedAsideAndSavesGoOn) {
    namespace fs = std::filesystem;
    for (const FileVariant variant : {FileVariant::Main, FileVariant::Backup}) {
        SCOPED_TRACE(FileVariantName(variant));
        // The good tree goes to the copy that is not blocked, so the 7 read below can come from
        // there only.
        const FileVariant other =
            variant == FileVariant::Main ? FileVariant::Backup : FileVariant::Main;
        Store(other, TreeWith(7));
        fs::create_directory(PathOf("save.dat", variant));
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the load moves the directory.
        std::ofstream(PathOf("save.dat", variant) / "kept") << "kept";
        LogCapture log;
        SettingsStore store("save.dat");
        store.Load();
        EXPECT_EQ(JsonObject::GetInt(store.Data().get(), "slot.value", 0), 7);
        ASSERT_TRUE(store.IsLoaded());
        const fs::path aside = PathOf("save-unreadable-1.dat", variant);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(aside / "kept"))) << "with its content";
        EXPECT_TRUE(log.Contains(LogType::Error, aside.filename().string()));

        JsonObject::SetInt(store.Data().get(), "slot.value", 8);
        store.MarkDirty();
        EXPECT_NO_THROW(store.Save());
        // A second save makes the store use the backup name as well as the main one, so a
        // directory left at either would show up as an error.
        EXPECT_NO_THROW(store.Save(true));
        EXPECT_FALSE(fs::exists(fs::symlink_status(PathOf("save.dat", FileVariant::Temp))));
        SettingsStore reread("save.dat");
        reread.Load();
        EXPECT_EQ(JsonObject::GetInt(reread.Data().get(), "slot.value", 0), 8);
        FileStorage::Delete("save.dat");
        // Frees number 1 for the second pass; the aside entry is a directory with content, which a
        // plain remove would refuse.
        fs::remove_all(aside);
    }
}

TEST_F(SettingsStoreTest, DeleteRemovesTheFilesButKeepsTheTree) {
    SettingsStore store("save.dat");
    store.Load();
    JsonObject::SetInt(store.Data().get(), "a", 1);
    store.Save(true);
    // The second save turns the first into a backup, so Delete has two copies to remove.
    store.Save(true);
    // Set after the saves because a save clears the flag. Delete must leave both the flag and the
    // tree alone, so a later save can write the file again.
    store.MarkDirty();
    store.Delete();
    EXPECT_FALSE(FileStorage::Exists("save.dat"));
    EXPECT_EQ(JsonObject::GetInt(store.Data().get(), "a", 0), 1);
    EXPECT_TRUE(store.IsDirty());
    // An empty name is refused by the constructor, not at the first load or save.
    EXPECT_THROW(SettingsStore(""), engine::ArgumentException);
}

}  // namespace
}  // namespace orvo
