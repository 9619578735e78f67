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
#include <sstream>
#include <thread>

#include "engine/util/Debug.h"
#include "framework/storage/FileStorage.h"
#include "framework/storage/JsonBinarySerializer.h"
#include "framework/storage/JsonObject.h"
#include "tests/support/StorageFixture.h"

namespace orvo {
namespace {

constexpr const char* kName = "crash.dat";

// The tree of generation g: its number and a few hundred values that depend on it, shaped like
// save data, so a torn or mixed file never passes for a complete one.
JsonObjectPtr Tree(int generation) {
    auto tree = std::make_shared<JsonObject>();
    JsonObject::SetInt(tree.get(), "gen", generation);
    std::mt19937 values(static_cast<unsigned>(generation));
    for (int slot = 0; slot < 4; ++slot) {
        const std::string prefix = "slot." + std::to_string(slot) + ".";
        JsonObject::SetString(tree.get(), prefix + "name", "player " + std::to_string(values()));
        for (int level = 1; level <= 30; ++level) {
            const std::string key = prefix + "level." + std::to_string(level) + ".";
            JsonObject::SetBool(tree.get(), key + "done", values() % 2 == 0);
            JsonObject::SetInt(tree.get(), key + "stars", static_cast<std::int32_t>(values() % 4));
            JsonObject::SetFloat(tree.get(), key + "best",
                                 static_cast<float>(values() % 10000) / 7);
        }
    }
    return tree;
}

std::string Bytes(const JsonNode* tree) {
    std::ostringstream out;
    JsonBinarySerializer().Serialize(out, tree);
    return out.str();
}

void Save(int generation) {
    FileStorage::SaveNode(kName, Tree(generation).get());
}

// The generation that loads, or nullopt when nothing complete loads.
std::optional<int> LoadGeneration() {
    const JsonNodePtr loaded = FileStorage::LoadNode(kName);
    if (!loaded || loaded->AsObject() == nullptr) return std::nullopt;
    const int generation = JsonObject::GetInt(loaded->AsObject(), "gen", -1);
    if (generation < 0 || Bytes(loaded.get()) != Bytes(Tree(generation).get())) return std::nullopt;
    return generation;
}

// Child: save generations from first on, telling the parent of each completed one. It first
// tells the one already on disk, so the parent's kill delay starts when saving does, however
// long a loaded machine takes to schedule the child.
[[noreturn]] void SaveForever(int first, int ackFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int onDisk = first - 1;
    if (::write(ackFd, &onDisk, sizeof onDisk) != static_cast<ssize_t>(sizeof onDisk)) ::_exit(3);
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
        int started = 0;
        ASSERT_EQ(::read(ack[0], &started, sizeof started), static_cast<ssize_t>(sizeof started));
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
