#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>
#include <thread>

#include "engine/util/Debug.h"
#include "framework/storage/FileStorage.h"
#include "framework/storage/StorageFixture.h"

namespace orvo {
namespace {

constexpr const char* kName = "crash.dat";

// The content of generation g: its number and filler that depends on it, so a torn or mixed
// file never passes for a complete one.
std::string Content(int generation) {
    std::string text = "gen:" + std::to_string(generation) + "\n";
    std::mt19937 filler(static_cast<unsigned>(generation));
    for (int i = 0; i < 4000; ++i)
        text += std::to_string(filler() % 1000) + ",";
    return text + "end\n";
}

void Save(int generation) {
    FileStorage::SaveWith(kName, [&](CommitStream& stream) { stream << Content(generation); });
}

// The generation that loads, or nullopt when nothing complete loads.
std::optional<int> LoadGeneration() {
    std::optional<int> generation;
    const bool ok = FileStorage::Load(kName, [&](CommitStream& stream) {
        const std::string text(std::istreambuf_iterator<char>(stream), {});
        if (text.rfind("gen:", 0) != 0) throw std::runtime_error("no header");
        const int g = std::stoi(text.substr(4));
        if (text != Content(g)) throw std::runtime_error("torn content");
        generation = g;
    });
    return ok ? generation : std::nullopt;
}

// Child: save generations from first on, telling the parent of each completed one.
[[noreturn]] void SaveForever(int first, int ackFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int g = first;; ++g) {
        Save(g);
        if (::write(ackFd, &g, sizeof g) != static_cast<ssize_t>(sizeof g)) ::_exit(3);
    }
}

class SaveCrashTest : public testing::StorageFixture {};

TEST_F(SaveCrashTest, SaveSurvivesKillDuringCommit) {
    engine::LogCapture quiet;
    // Kill delays spread over about three saves, measured here so slow builds (sanitizers) and
    // slow disks still see kills in every phase of a save.
    const auto start = std::chrono::steady_clock::now();
    for (int g = 1; g <= 5; ++g)
        Save(g);
    const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - start) /
                         5;
    int onDisk = 5;
    std::mt19937 random(20261221);
    std::uniform_int_distribution<long> delayMicros(0, 3 * perSave.count() + 200);
    int kills = 0;
    int advanced = 0;
    while (kills < 220) {
        int ack[2];
        ASSERT_EQ(::pipe2(ack, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ack[0]);
            SaveForever(onDisk + 1, ack[1]);
        }
        ::close(ack[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself: " << status;
        ++kills;

        int acked = onDisk;
        int g;
        while (::read(ack[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g))
            acked = g;
        ::close(ack[0]);

        const std::optional<int> loaded = LoadGeneration();
        ASSERT_TRUE(loaded.has_value()) << "nothing complete loads after kill " << kills;
        // The last acknowledged save, or the one after it whose commit finished just before the
        // kill and whose acknowledgement did not.
        ASSERT_TRUE(*loaded == acked || *loaded == acked + 1)
            << "kill " << kills << ": loaded " << *loaded << ", acknowledged " << acked;
        if (*loaded != onDisk) ++advanced;
        onDisk = *loaded;
    }
    // The kills must have landed while saves were going on, not only before the first one.
    EXPECT_GT(advanced, kills / 4);
}

}  // namespace
}  // namespace orvo
