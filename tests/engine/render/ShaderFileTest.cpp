/*
 * Checks that shader lookup accepts a source file of exactly 1 MiB, and gives null with a logged
 * error for a larger one without holding its contents in memory. The fixture points the assets
 * root at a temporary folder. The memory check compares the process's peak resident size during a
 * refused lookup with its size just before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Shader.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kCap = 1u << 20;

// The kB figure of a /proc/self/status line ("VmRSS:", "VmHWM:"), or -1.
long StatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // stol skips the padding after the key and stops at the unit, so "VmRSS:  5124 kB" gives
        // 5124.
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    }
    return -1;
}

// Start the peak resident size afresh from the current one; false where the kernel cannot.
bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return clear.good();
}

class ShaderFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(temp_.path() / "shaders");
        Resources::SetAssetsRoot(temp_.path().string());
    }
    void TearDown() override { Resources::SetAssetsRoot(previousRoot_); }

    void MakeFile(const std::string& name, std::uintmax_t size) {
        const fs::path path = temp_.path() / "shaders" / (name + ".glsl");
        std::ofstream(path) << "// shader";
        fs::resize_file(path, size);  // sparse: no disk is used for the zeros
    }

    TempDirectory temp_;
    // Initialised before SetUp runs, so it holds the root from before the fixture changed it.
    const std::string previousRoot_ = Resources::assetsRoot();
};

TEST_F(ShaderFileTest, FilesOverOneMebibyteAreRefusedWithoutBeingRead) {
    MakeFile("AtCap", kCap);
    MakeFile("OverCap", kCap + 1);
    MakeFile("Huge", 256 * kCap);
    const auto atCap = Shader::Find("AtCap");
    ASSERT_NE(atCap, nullptr);
    EXPECT_EQ(atCap->source().size(), kCap);
    for (const char* name : {"OverCap", "Huge"}) {
        LogCapture log;
        EXPECT_EQ(Shader::Find(name), nullptr) << name;
        EXPECT_TRUE(log.Contains(LogType::Error, "larger than 1 MiB")) << name;
    }
    if (!ResetPeakMemory()) GTEST_SKIP() << "the peak memory cannot be reset here";
    const long before = StatusKb("VmRSS:");
    // Huge is 256 MiB, so reading it whole would lift the peak far beyond the 16 MiB (16 * 1024
    // kB) allowed below.
    EXPECT_EQ(Shader::Find("Huge"), nullptr);
    EXPECT_LT(StatusKb("VmHWM:") - before, 16 * 1024) << "kB held at the peak while refusing";
}

}  // namespace
}  // namespace engine
