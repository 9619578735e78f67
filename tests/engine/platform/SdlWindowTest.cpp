/*
 * Opens a real window through SDL and checks its GL context, the colour read back after a clear,
 * and how resolution requests made on Screen reach the window. Screen is used through static
 * calls, so the fixture resets it before and after each test.
 */
#include "engine/platform/SdlWindow.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/app/Screen.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

// Needs a display: the suite runs under xvfb-run in CI.
class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Reset();
        const char* display = std::getenv("DISPLAY");
        // A skip in SetUp keeps the test body from running, but TearDown still runs and closes a
        // window that was never opened.
        if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "no display";
    }
    void TearDown() override {
        window_.Close();
        Screen::Reset();
    }
    SdlWindow window_;
};

TEST_F(SdlWindowTest, OpensCoreContextAndClearsToTheColour) {
    Screen::SetResolution(320, 200, false);
    ASSERT_TRUE(window_.Open("blocktime test"));
    int major = 0;
    int minor = 0;
    ASSERT_EQ(std::sscanf(window_.glVersion().c_str(), "%d.%d", &major, &minor), 2)
        << window_.glVersion();
    // Major and minor fold into one number: 3.3 gives 33 and just passes, 4.0 gives 40.
    EXPECT_GE(major * 10 + minor, 33) << window_.glVersion();
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 200);

    window_.Clear(1.0f, 0.0f, 0.0f, 1.0f);
    std::array<unsigned char, 4> pixel{};
    // The read comes before Present, since a buffer swap leaves the back buffer's contents
    // undefined.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    window_.Present();

    window_.Close();
    EXPECT_FALSE(window_.isOpen());
    Screen::SetResolution(640, 480, false);
    EXPECT_EQ(Screen::width(), 640) << "a closed window no longer handles requests";
}

TEST_F(SdlWindowTest, ResolutionRequestsResizeTheWindow) {
    ASSERT_TRUE(window_.Open("blocktime test"));
    EXPECT_FALSE(Screen::resolutions().empty());
    Screen::SetResolution(400, 300, false);
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 300);
}

}  // namespace
}  // namespace engine
