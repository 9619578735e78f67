// Saves and loads against a data folder that holds what the storage did not put there: links,
// FIFOs, sockets, files of another user, and a second process saving the same file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/storage/ChildProcess.h"
#include "framework/storage/FileStorage.h"
#include "tests/support/StorageFixture.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using testing::RunInChild;

constexpr uid_t kNobody = 65534;

// The saved bytes carry "ok:" in front, so SaveText(name, "new") is checked as "ok:new". Files
// that tests write directly with WritePath get no prefix.
void SaveText(const std::string& name, const std::string& text) {
    FileStorage::SaveWith(name, [&](CommitStream& stream) { stream << "ok:" << text; });
}

// Follows links, and opening a FIFO this way waits for a writer, so make sure that the path does
// not lead to one before calling it.
std::optional<std::string> ReadPath(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WritePath(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// lstat looks at the name itself, so a link to a plain file does not count as a plain file.
bool IsPlainFile(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array; the strict comparison leaves room for the terminating null
    // that strcpy adds. A failed ASSERT here returns from this helper, not from the test that
    // called it.
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

class FileStorageFolderTest : public testing::StorageFixture {
  protected:
    // A folder outside the data folder, where links point.
    engine::TempDirectory outside_{"blocktime-outside"};
};

TEST_F(FileStorageFolderTest, WhatIsNotAPlainFileAtTheTempNameIsReplacedNeverWrittenThrough) {
    struct Case {
        const char* label;
        std::function<void(const fs::path& temp, const fs::path& outside)> place;
    };
    const Case cases[] = {
        {"link to a file outside",
         [](const fs::path& temp, const fs::path& outside) {
             WritePath(outside / "target", "precious");
             fs::create_symlink(outside / "target", temp);
         }},
        {"link to a missing file outside",
         [](const fs::path& temp, const fs::path& outside) {
             fs::create_symlink(outside / "target", temp);
         }},
        {"link to a FIFO outside",
         [](const fs::path& temp, const fs::path& outside) {
             ASSERT_EQ(::mkfifo((outside / "target").c_str(), 0644), 0);
             fs::create_symlink(outside / "target", temp);
         }},
        {"FIFO",
         [](const fs::path& temp, const fs::path&) { ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0); }},
        {"socket", [](const fs::path& temp, const fs::path&) { MakeSocket(temp); }},
    };
    const fs::path temp = PathOf("save.dat", FileVariant::Temp);
    const fs::path target = outside_.path() / "target";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FileStorage::Delete("save.dat");
        fs::remove(temp);
        fs::remove(target);
        SaveText("save.dat", "old");
        c.place(temp, outside_.path());
        // Taken after the case is set up and without following links, this is not_found in the
        // rounds that put nothing at the target. The same comparison afterwards catches a target
        // that was created, removed or changed in type.
        const fs::file_type targetType = fs::symlink_status(target).type();

        // In a child: a save that opens a FIFO for writing blocks for good.
        const std::optional<int> saved = RunInChild(
            [] {
                engine::LogCapture quiet;
                SaveText("save.dat", "new");
                return 0;
            },
            std::chrono::seconds(5));

        ASSERT_TRUE(saved.has_value()) << "the save blocked";
        EXPECT_EQ(*saved, 0);
        EXPECT_TRUE(IsPlainFile(PathOf("save.dat"))) << "main is not a plain file";
        EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:new");
        EXPECT_EQ(ReadFile("save.dat", FileVariant::Backup), "ok:old");
        // symlink_status is needed here: a plain exists follows the link and would report a
        // leftover link to a missing file as gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
        // Whatever the link pointed at is as it was.
        EXPECT_EQ(fs::symlink_status(target).type(), targetType);
        // Reading a FIFO target would block, so the content is compared just for the round with a
        // regular file.
        if (targetType == fs::file_type::regular) {
            EXPECT_EQ(ReadPath(target), "precious");
        }
    }
}

TEST_F(FileStorageFolderTest, CopiesThatAreNotPlainFilesAreNeverReadAndAreReplacedBySaves) {
    WritePath(outside_.path() / "secret", "ok:outside");
    ASSERT_EQ(::mkfifo((outside_.path() / "fifo").c_str(), 0644), 0);
    struct Case {
        const char* label;
        FileVariant variant;
        fs::path target;
    };
    const Case cases[] = {
        {"main links to a file outside", FileVariant::Main, outside_.path() / "secret"},
        {"backup links to a file outside", FileVariant::Backup, outside_.path() / "secret"},
        {"main links to a FIFO outside", FileVariant::Main, outside_.path() / "fifo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FileStorage::Delete("save.dat");
        fs::remove(PathOf("save.dat", c.variant));
        fs::create_symlink(c.target, PathOf("save.dat", c.variant));

        const std::optional<int> loaded = RunInChild(
            [] {
                engine::LogCapture quiet;
                std::optional<std::string> read;
                FileStorage::Load("save.dat", [&](CommitStream& stream) {
                    read = std::string(std::istreambuf_iterator<char>(stream), {});
                });
                // The result leaves the child as its exit code: 1 when the reader was called, 0
                // when read stayed empty. An exception in the child gives 98 and fails the check
                // as well.
                return read.has_value() ? 1 : 0;
            },
            std::chrono::seconds(5));
        ASSERT_TRUE(loaded.has_value()) << "the load blocked";
        EXPECT_EQ(*loaded, 0) << "a copy behind a link was read";

        SaveText("save.dat", "one");
        // The first save fills main and the second moves it to the backup, so whichever name held
        // the link has been replaced by then.
        SaveText("save.dat", "two");
        EXPECT_TRUE(IsPlainFile(PathOf("save.dat", FileVariant::Main)));
        EXPECT_TRUE(IsPlainFile(PathOf("save.dat", FileVariant::Backup)));
        EXPECT_EQ(ReadPath(outside_.path() / "secret"), "ok:outside");
    }
}

TEST_F(FileStorageFolderTest, ACopyOntoALinkReplacesTheLinkNotItsTarget) {
    WritePath(outside_.path() / "secret", "precious");
    SaveText("from.dat", "copied");
    fs::create_symlink(outside_.path() / "secret", PathOf("to.dat"));
    // The link counts as an existing destination, so a copy that may not overwrite is refused;
    // with true the link itself is replaced.
    EXPECT_THROW(FileStorage::Copy("from.dat", "to.dat", false), engine::IOException);
    FileStorage::Copy("from.dat", "to.dat", true);
    EXPECT_TRUE(IsPlainFile(PathOf("to.dat")));
    EXPECT_EQ(ReadFile("to.dat", FileVariant::Main), "ok:copied");
    EXPECT_EQ(ReadPath(outside_.path() / "secret"), "precious");
}

TEST_F(FileStorageFolderTest, AFolderOfANameThatIsALinkIsNeverFollowed) {
    WritePath(outside_.path() / "one.dat", "ok:outside");
    WritePath(outside_.path() / "one-backup.dat", "ok:outside backup");
    // One link is the first folder of a name, the other sits below a real folder, so checking just
    // the first step of a path would miss the second.
    fs::create_symlink(outside_.path(), directory_ / "slots");
    fs::create_directory(directory_ / "real");
    fs::create_symlink(outside_.path(), directory_ / "real" / "deeper");
    SaveText("from.dat", "copied");

    for (const std::string name : {"slots/one.dat", "real/deeper/one.dat"}) {
        SCOPED_TRACE(name);
        engine::LogCapture quiet;
        EXPECT_FALSE(FileStorage::Exists(name));
        std::optional<std::string> read;
        EXPECT_TRUE(FileStorage::Load(name, [&](CommitStream& stream) {
            read = std::string(std::istreambuf_iterator<char>(stream), {});
        })) << "a name behind a link is missing, not unreadable";
        EXPECT_FALSE(read.has_value()) << "a copy behind a link was read";

        EXPECT_THROW(SaveText(name, "through the link"), engine::IOException);
        EXPECT_THROW(FileStorage::Copy("from.dat", name, true), engine::IOException);
        EXPECT_THROW(FileStorage::Move(name, "here.dat"), engine::IOException);
        // Delete is expected to return without an error here, unlike the calls above; the checks
        // after the loop show that the files outside are still there.
        FileStorage::Delete(name);
    }
    EXPECT_EQ(ReadPath(outside_.path() / "one.dat"), "ok:outside");
    EXPECT_EQ(ReadPath(outside_.path() / "one-backup.dat"), "ok:outside backup");
    EXPECT_FALSE(fs::exists(outside_.path() / "one-temp.dat"));
    EXPECT_FALSE(fs::exists(directory_ / "here.dat"));

    // A plain folder inside the data folder is used as before.
    SaveText("real/one.dat", "inside");
    EXPECT_EQ(ReadFile("real/one.dat", FileVariant::Main), "ok:inside");
}

// A folder of the name that turns into a link while the storage works in it: a check made before
// the use would pass and the use then go through the link.
TEST_F(FileStorageFolderTest, AFolderSwappedForALinkMidwayIsNeverFollowed) {
    WritePath(outside_.path() / "one.dat", "ok:outside");
    WritePath(outside_.path() / "one-backup.dat", "ok:outside backup");
    const fs::path slots = directory_ / "slots";
    const fs::path other = directory_ / "slots-other";
    fs::create_directory(slots);
    fs::create_symlink(outside_.path(), other);
    SaveText("slots/one.dat", "inside");

    // `slots` is always there, and flips between the real folder and the link.
    std::atomic<bool> stop{false};
    std::atomic<long> flips{0};
    std::thread swapper([&] {
        while (!stop.load()) {
            // RENAME_EXCHANGE swaps both names in one atomic step. Two ordinary renames would
            // leave moments without any slots, and a load that found nothing then would say
            // nothing about links.
            if (::renameat2(AT_FDCWD, slots.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0)
                ++flips;
        }
    });
    int readOutside = 0;
    int loads = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    {
        engine::LogCapture quiet;
        for (; std::chrono::steady_clock::now() < until; ++loads) {
            FileStorage::Load("slots/one.dat", [&](CommitStream& stream) {
                const std::string read(std::istreambuf_iterator<char>(stream), {});
                // The prefix matches both files outside, so a backup read through the link counts
                // too. The real folder's "ok:inside" does not match.
                if (read.rfind("ok:outside", 0) == 0) ++readOutside;
            });
            if (loads % 8 == 0) {
                try {
                    SaveText("slots/one.dat", "inside");
                } catch (const engine::IOException&) {
                    // Refused while the name lay behind the link.
                }
            }
        }
    }
    // The thread has to be joined before the first ASSERT: returning from the test with it still
    // joinable would end the process through std::terminate. With the swapping stopped, the checks
    // below also see a folder at rest.
    stop = true;
    swapper.join();
    ASSERT_GT(flips.load(), 100) << "the folder hardly flipped";
    EXPECT_EQ(readOutside, 0) << "of " << loads << " loads";
    std::vector<std::string> outside;
    for (const auto& entry : fs::directory_iterator(outside_.path()))
        outside.push_back(entry.path().filename().string());
    // Directory order is unspecified, hence the sort; '-' sorts before '.', which puts
    // one-backup.dat first. Comparing the full list catches a stray file of whatever name.
    std::sort(outside.begin(), outside.end());
    EXPECT_EQ(outside, (std::vector<std::string>{"one-backup.dat", "one.dat"}));
    EXPECT_EQ(ReadPath(outside_.path() / "one.dat"), "ok:outside");
    EXPECT_EQ(ReadPath(outside_.path() / "one-backup.dat"), "ok:outside backup");
}

// A directory is where a copy belongs but no rename puts a file over it: the save fails naming the
// directory, leaves the copies as they were and leaves no temp file.
TEST_F(FileStorageFolderTest, ADirectoryAtAMainOrBackupNameFailsTheSaveByItsOwnName) {
    for (const FileVariant variant : {FileVariant::Main, FileVariant::Backup}) {
        SCOPED_TRACE(FileVariantName(variant));
        FileStorage::Delete("save.dat");
        SaveText("save.dat", "one");
        // Both rounds end with one copy holding "ok:one". For Main the second save pushes "one"
        // into the backup and the main copy is then removed; for Backup a single save leaves "one"
        // in main and the backup name free.
        if (variant == FileVariant::Main) {
            SaveText("save.dat", "two");
            fs::remove(PathOf("save.dat"));
        }
        const fs::path inTheWay = PathOf("save.dat", variant);
        fs::create_directory(inTheWay);
        WritePath(inTheWay / "kept", "kept");

        try {
            SaveText("save.dat", "three");
            ADD_FAILURE() << "the save went through";
        } catch (const engine::IOException& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("'" + inTheWay.string() + "'"), std::string::npos) << message;
            EXPECT_EQ(message.find("-temp"), std::string::npos) << message;
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(PathOf("save.dat", FileVariant::Temp))));
        EXPECT_EQ(ReadPath(inTheWay / "kept"), "kept");
        const FileVariant other =
            variant == FileVariant::Main ? FileVariant::Backup : FileVariant::Main;
        EXPECT_EQ(ReadFile("save.dat", other), "ok:one");
        fs::remove_all(inTheWay);
    }
}

// Whatever way a save ends without its commit, it leaves no temp file behind.
TEST_F(FileStorageFolderTest, AFailedOrAbandonedWriteLeavesNoTempFile) {
    SaveText("save.dat", "one");
    const fs::path temp = PathOf("save.dat", FileVariant::Temp);
    EXPECT_THROW(FileStorage::SaveWith("save.dat",
                                       [](CommitStream& stream) {
                                           stream << "ok:half";
                                           throw engine::IOException("the writer gave up");
                                       }),
                 engine::IOException);
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << "abandoned by its writer";
    {
        // The stream goes out of scope without SetCommit, so its destruction has to drop the temp
        // file and leave main at "ok:one".
        auto stream = FileStorage::OpenTempForWrite("save.dat");
        *stream << "ok:never committed";
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << "dropped without a commit";
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:one");
}

TEST_F(FileStorageFolderTest, ALeftoverTempOfAnotherUserIsRemovedAndTheSaveGoesOn) {
    if (::geteuid() != 0) GTEST_SKIP() << "owning a file as another user needs root";
    const fs::path temp = PathOf("save.dat", FileVariant::Temp);

    // As root every file can be opened, so the stale file must not be reused either: the new
    // main is the saver's own.
    WritePath(temp, "stale");
    // A rename keeps a file's owner, so the owner of the new main tells whether the stale file was
    // reused: it would still be 12345.
    ASSERT_EQ(::chown(temp.c_str(), 12345, 12345), 0);
    SaveText("save.dat", "root");
    struct stat info {};
    ASSERT_EQ(::lstat(PathOf("save.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:root");

    // An unprivileged saver in a folder it owns, with a temp file of root's it cannot write.
    ASSERT_EQ(::chown(directory_.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(PathOf("save.dat").c_str(), kNobody, kNobody), 0);
    // Owning the folder is what lets the saver clear root's temp file, since removing a file needs
    // write permission on its folder and not on the file. The modes go from readable by everyone
    // to no access at all.
    for (const mode_t mode : {0644, 0600, 0000}) {
        SCOPED_TRACE(mode);
        WritePath(temp, "stale");
        ASSERT_EQ(::chmod(temp.c_str(), mode), 0);
        const std::optional<int> saved = RunInChild([mode] {
            // The group goes first: once setuid has given up root, setgid would be refused. Giving
            // up root cannot be undone, so it happens in a child, and 97 keeps a failure of this
            // step apart from a failed save.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 97;
            engine::LogCapture quiet;
            SaveText("save.dat", "nobody " + std::to_string(mode));
            return 0;
        });
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(*saved, 0);
        // to_string prints the mode in decimal, so 0644 gives "ok:nobody 420" and 0600 gives
        // "ok:nobody 384". The differing text shows that this round's save arrived.
        EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:nobody " + std::to_string(mode));
        EXPECT_FALSE(fs::exists(temp));
    }
}

TEST_F(FileStorageFolderTest, ACommitWhoseTempFileIsGoneFailsAndKeepsMain) {
    struct Case {
        const char* label;
        std::function<void(const fs::path& temp)> meddle;
    };
    const Case cases[] = {
        {"removed", [](const fs::path& temp) { fs::remove(temp); }},
        {"replaced by another file",
         [](const fs::path& temp) {
             // The new file has the expected name but is not the one the stream wrote. A commit
             // going by name alone would make "ok:intruder" the main copy.
             fs::remove(temp);
             WritePath(temp, "ok:intruder");
         }},
        {"replaced by a link",
         [this](const fs::path& temp) {
             fs::remove(temp);
             WritePath(outside_.path() / "link-target", "ok:intruder");
             fs::create_symlink(outside_.path() / "link-target", temp);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Deleting first leaves no backup, and a single save creates none, so a backup at the end
        // of the round would mean that the failed commit had already moved main aside.
        FileStorage::Delete("save.dat");
        fs::remove(PathOf("save.dat", FileVariant::Temp));
        SaveText("save.dat", "one");
        auto stream = FileStorage::OpenTempForWrite("save.dat");
        *stream << "ok:two";
        c.meddle(PathOf("save.dat", FileVariant::Temp));
        // SetCommit marks the stream and Close carries the commit out, so the failure surfaces
        // from Close. The meddling falls between the writing and the commit.
        stream->SetCommit();
        EXPECT_THROW(stream->Close(), engine::IOException);
        EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:one");
        EXPECT_FALSE(Has("save.dat", FileVariant::Backup));
    }

    // Committing by name with no temp file is a failure too, and moves nothing.
    fs::remove(PathOf("save.dat", FileVariant::Temp));
    EXPECT_THROW(FileStorage::CommitTemp("save.dat"), engine::IOException);
    EXPECT_EQ(ReadFile("save.dat", FileVariant::Main), "ok:one");
    EXPECT_FALSE(Has("save.dat", FileVariant::Backup));
}

// The content of save number index of process id: long enough that writing it takes a while,
// and checkable, so a torn or mixed file never passes for a complete one.
std::string RaceContent(int id, int index) {
    // The letters run through the alphabet from a start set by id and index: save 0 of process 0
    // begins at 'a', its save 1 at 'd', and save 0 of process 1 at 'h'. The same pair gives the
    // same text again, which the check below relies on.
    std::string text = std::to_string(id) + ":" + std::to_string(index) + ":";
    for (int i = 0; i < 65536; ++i)
        text += static_cast<char>('a' + (id * 7 + index * 3 + i) % 26);
    return "ok:" + text + ":end";
}

// Whether bytes are one process's complete save; sets id and index.
bool IsRaceContent(const std::string& bytes, int& id, int& index) {
    // The numbers are read from the header and the whole content is rebuilt from them, so a cut
    // tail or a block from another save fails the comparison. id and index may have been set even
    // when the result is false.
    if (std::sscanf(bytes.c_str(), "ok:%d:%d:", &id, &index) != 2) return false;
    return bytes == RaceContent(id, index);
}

TEST_F(FileStorageFolderTest, TwoProcessesSavingOneFileLoseNothing) {
    constexpr int kSaves = 200;
    // Refused attempts count as well, so a process that is shut out for good stops after 20000
    // tries and does not loop forever.
    constexpr int kAttempts = 20000;
    int pipes[2][2];
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2];
    for (int id = 0; id < 2; ++id) {
        ASSERT_EQ(::pipe(pipes[id]), 0);
        children[id] = ::fork();
        ASSERT_GE(children[id], 0);
        if (children[id] == 0) {
            ::close(pipes[id][0]);
            ::close(go[1]);
            // Both start together, when the parent closes its end.
            char ignored;
            // read returns 0 once the last write end is closed, which is why the child closes its
            // own copy first; with that copy open it would wait for itself. A result other than 0
            // ends the child with code 4.
            if (::read(go[0], &ignored, 1) != 0) ::_exit(4);
            engine::LogCapture quiet;
            int last = -1;
            for (int attempt = 0, index = 0; index < kSaves && attempt < kAttempts; ++attempt) {
                try {
                    FileStorage::SaveWith("race.dat", [&](CommitStream& stream) {
                        stream << RaceContent(id, index);
                    });
                } catch (const engine::IOException&) {
                    // The other process held the file: refused, nothing claimed; try again soon.
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                    continue;
                }
                // index moves on after a successful save alone, so a refused save is tried again
                // with the same content, and last names a save that was reported done.
                last = index++;
                // A reported save leaves a complete main behind, never a torn one.
                const auto main = ReadPath(FileStorage::FullPath("race.dat", FileVariant::Main));
                int seenId = 0;
                int seenIndex = 0;
                // The file may be the other process's save, so any complete content passes. A main
                // that cannot be opened at this moment is not counted as torn.
                if (main && !IsRaceContent(*main, seenId, seenIndex)) ::_exit(2);
            }
            const bool sent = ::write(pipes[id][1], &last, sizeof last) == sizeof last;
            ::_exit(sent ? 0 : 3);
        }
        ::close(pipes[id][1]);
    }
    ::close(go[0]);
    ::close(go[1]);
    int lastSaved[2] = {-1, -1};
    for (int id = 0; id < 2; ++id) {
        int status = 0;
        // Waiting before reading cannot deadlock: the child's report is one int, which fits in the
        // pipe's buffer, so its write does not depend on a reader.
        ASSERT_EQ(::waitpid(children[id], &status, 0), children[id]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "saver " << id << " saw a torn main or failed: " << status;
        EXPECT_EQ(::read(pipes[id][0], &lastSaved[id], sizeof(int)),
                  static_cast<ssize_t>(sizeof(int)));
        ::close(pipes[id][0]);
        EXPECT_GE(lastSaved[id], 0) << "saver " << id << " never saved";
    }

    // The save that committed last is the main file, complete, and it is the last one its
    // process reported.
    const auto main = ReadFile("race.dat", FileVariant::Main);
    ASSERT_TRUE(main.has_value()) << "both reported saves and no main file is left";
    int id = -1;
    int index = -1;
    ASSERT_TRUE(IsRaceContent(*main, id, index));
    // id comes from the content of main itself. A later save of that process would have replaced
    // this one, so its index must equal the last one reported, 199 when all 200 saves succeeded.
    EXPECT_EQ(index, lastSaved[id]);
    const auto backup = ReadFile("race.dat", FileVariant::Backup);
    ASSERT_TRUE(backup.has_value());
    // The backup may come from either process, so it just has to be complete. This call overwrites
    // id and index, so it has to follow the check against lastSaved.
    EXPECT_TRUE(IsRaceContent(*backup, id, index));
    EXPECT_FALSE(Has("race.dat", FileVariant::Temp));
}

}  // namespace
}  // namespace orvo
