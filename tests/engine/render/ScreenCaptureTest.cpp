#include "engine/render/ScreenCapture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/util/Debug.h"
#include "engine/util/Random.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Noise does not compress, so the PNG is larger than the small file-size limit below.
std::vector<Color32> Noise() {
    Random random(11);
    std::vector<Color32> pixels(kWidth * kHeight);
    for (Color32& p : pixels) {
        p = {static_cast<std::uint8_t>(random.Next(256)),
             static_cast<std::uint8_t>(random.Next(256)),
             static_cast<std::uint8_t>(random.Next(256)), 255};
    }
    return pixels;
}

TEST(ScreenCaptureTest, WrittenPngReadsBackWithTheBottomRowFirst) {
    TempDirectory temp;
    const std::vector<Color32> pixels = Noise();
    const std::string path = (temp.path() / "shot.png").string();
    ASSERT_TRUE(ScreenCapture::WritePng(path, kWidth, kHeight, pixels));
    auto shot = Texture2D::LoadPng(path, "shot");
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width(), kWidth);
    ASSERT_EQ(shot->height(), kHeight);
    for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {3, kHeight - 1}, {40, 20}}) {
        const Color32 want = pixels[static_cast<std::size_t>(y * kWidth + x)];
        const Color32 got = shot->GetPixel(x, y);
        EXPECT_EQ(got.r, want.r) << x << ", " << y;
        EXPECT_EQ(got.g, want.g) << x << ", " << y;
        EXPECT_EQ(got.b, want.b) << x << ", " << y;
    }
}

TEST(ScreenCaptureTest, FailedWritesAreReportedAndLeaveNoFile) {
    TempDirectory temp;
    const std::vector<Color32> pixels = Noise();
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"a full device", "/dev/full"},
        {"a missing folder", (temp.path() / "missing" / "shot.png").string()},
        {"a folder", temp.path().string()},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(ScreenCapture::WritePng(c.path, kWidth, kHeight, pixels)) << c.what;
        EXPECT_TRUE(log.Contains(LogType::Error, "cannot be written")) << c.what;
    }
    EXPECT_FALSE(fs::exists(temp.path() / "missing"));
    LogCapture log;
    EXPECT_FALSE(ScreenCapture::WritePng((temp.path() / "short.png").string(), kWidth, kHeight,
                                         std::span(pixels).first(10)));
    EXPECT_FALSE(fs::exists(temp.path() / "short.png"));
}

// Exit status of a write under a file-size limit smaller than the PNG: it fails part way, as a
// full disk does, after some bytes have reached the file. 0 when it failed and left nothing.
int WriteCutShort(const std::string& path) {
    ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending the process
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    if (ScreenCapture::WritePng(path, kWidth, kHeight, Noise())) return 1;
    return fs::exists(path) ? 2 : 0;
}

TEST(ScreenCaptureDeathTest, AWriteCutShortRemovesThePartialFile) {
    TempDirectory temp;
    const std::string path = (temp.path() / "shot.png").string();
    EXPECT_EXIT(std::_Exit(WriteCutShort(path)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
