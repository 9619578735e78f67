/*
 * Checks the process-wide application and screen settings: where the save folder lies, quit and
 * frame rate state, the language derived from the locale, and window size requests. Both classes
 * under test keep static state, so each fixture resets it before and after a test. The path and
 * language tests steer the code through scoped environment variables, with folders kept inside a
 * temporary directory. The screen tests run first without a backend, then with one that answers
 * each request by reporting the size it granted.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/Screen.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }

    // Must stay declared before root_, which is a reference to the path it holds; members are
    // initialized in declaration order.
    TempDirectory temp_{"blocktime-app"};
    const fs::path& root_ = temp_.path();
};

TEST_F(ApplicationTest, DefaultPathFollowsEnvironment) {
    // Named strings, because the case table and the environment guards take their c_str()
    // pointers, which must stay valid through the loop.
    const std::string home = (root_ / "home").string();
    const std::string xdg = (root_ / "xdg").string();
    struct Case {
        const char* label;
        const char* xdg;
        std::string expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, as the XDG base directory rules ask, so
    // those cases fall back to the folder under HOME.
    const Case cases[] = {
        {"xdg set", xdg.c_str(), xdg + "/blocktime"},
        {"xdg unset", nullptr, home + "/.local/share/blocktime"},
        {"xdg empty", "", home + "/.local/share/blocktime"},
        {"xdg relative is ignored", "relative/data", home + "/.local/share/blocktime"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
        // Clears the path left by the previous case, so that it is worked out again from the
        // environment just set.
        Application::Reset();
        EXPECT_EQ(Application::DefaultPersistentDataPath(), c.expected) << c.label;
        EXPECT_EQ(Application::persistentDataPath(), c.expected) << c.label;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.label << ": created on first use";
    }
}

TEST_F(ApplicationTest, OverrideWinsAndIsCreatedWithParents) {
    // Points the default into the temporary directory, so that a default folder created by mistake
    // would show up in the last check.
    ScopedEnv xdgEnv("XDG_DATA_HOME", (root_ / "xdg").c_str());
    const fs::path dir = root_ / "a" / "b" / "saves";
    EXPECT_TRUE(Application::SetPersistentDataPath(dir.string()));
    EXPECT_EQ(Application::persistentDataPath(), dir.string());
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_FALSE(fs::exists(root_ / "xdg")) << "the default folder is not touched";
}

TEST_F(ApplicationTest, UncreatableFolderReportsFailure) {
    // A regular file cannot contain a folder, so creating "saves" below it fails whatever rights
    // the test runs with, root included.
    const fs::path file = root_ / "plain-file";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fclose(f);
    }
    LogCapture log;
    EXPECT_FALSE(Application::SetPersistentDataPath((file / "saves").string()));
    EXPECT_TRUE(log.Contains(LogType::Error, "plain-file"));
    EXPECT_FALSE(Application::SetPersistentDataPath(file.string())) << "a file is not a folder";
    // The two failures are told apart: a folder that cannot be made returns false, while an empty
    // path is a caller's mistake and throws.
    EXPECT_THROW(Application::SetPersistentDataPath(""), ArgumentException);
}

TEST_F(ApplicationTest, QuitAndFrameRateState) {
    EXPECT_STREQ(Application::version(), BLOCKTIME_VERSION);
    // -1 is the value while no target has been set, and Reset must bring it back along with the
    // quit flag.
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_FALSE(Application::isQuitRequested());
    Application::SetTargetFrameRate(50);
    Application::Quit();
    EXPECT_EQ(Application::targetFrameRate(), 50);
    EXPECT_TRUE(Application::isQuitRequested());
    Application::Reset();
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_FALSE(Application::isQuitRequested());
}

TEST_F(ApplicationTest, SystemLanguageFromTheLocale) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // The cases cover a bare language, a charset after '.', a modifier after '@' and unusual
    // letter case. Chinese is the one language here that needs its region: CN gives simplified and
    // TW traditional.
    const Case cases[] = {
        {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en", SystemLanguage::English},
        {"de_DE@euro", SystemLanguage::German},
        {"PT_br", SystemLanguage::Portuguese},
        {"zh_CN.GB2312", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"nb_NO", SystemLanguage::Norwegian},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected) << c.locale;
    }
    // Pins the numeric values, so inserting or reordering enumerators fails here.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);

    // POSIX order is LC_ALL, then the category variable, then LANG. Giving the last two different
    // languages shows which one was read.
    ScopedEnv all("LC_ALL", "");
    ScopedEnv messages("LC_MESSAGES", "ru_RU.UTF-8");
    ScopedEnv lang("LANG", "en_GB.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Russian)
        << "LC_MESSAGES before LANG; an empty LC_ALL does not count";
}

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, HeadlessDefaultsAndResolutionChange) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FALSE(Screen::fullScreen());
    // The display mode is separate from the window size: the window starts at 1280x720 on a
    // 1920x1080 display.
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1920, 1080, 60}));
    EXPECT_FALSE(Screen::resolutions().empty());

    Screen::SetResolution(1024, 768, true);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 768);
    EXPECT_TRUE(Screen::fullScreen());
    // Switching the mode alone must keep the requested size.
    Screen::SetFullScreen(false);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_FALSE(Screen::fullScreen());
}

TEST_F(ScreenTest, RefusesSizesOutOfRange) {
    // Each pair has one bad side, so width and height are both shown to be checked: zero, negative
    // and too large.
    const int bad[][2] = {{0, 720}, {1280, 0}, {-1, 720}, {16385, 720}, {1280, 1 << 30}};
    for (const auto& size : bad) {
        EXPECT_THROW(Screen::SetResolution(size[0], size[1], false), ArgumentOutOfRangeException)
            << size[0] << "x" << size[1];
    }
    EXPECT_EQ(Screen::width(), 1280) << "a refused request changes nothing";
}

TEST_F(ScreenTest, BackendAppliesRequestsAndWindowReportsBack) {
    int calls = 0;
    // With a backend set, the size comes from what ReportWindow passes in, not from the request:
    // 800x600 becomes 790x590.
    Screen::SetBackend([&](int w, int h, bool full) {
        ++calls;
        // A window manager may grant a smaller size than asked.
        Screen::ReportWindow(w - 10, h - 10, full);
    });
    Screen::SetResolution(800, 600, false);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Screen::width(), 790);
    EXPECT_EQ(Screen::height(), 590);

    // The modes are passed in unsorted, largest first, so the order checked below must come from
    // Screen. The density of 0 stands for unknown and reads back as 96.
    Screen::ReportDisplay({{1920, 1080, 60}, {800, 600, 60}, {1280, 720, 60}}, {1920, 1080, 60},
                          0.0f);
    const auto modes = Screen::resolutions();
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes.front(), (Resolution{800, 600, 60})) << "smallest first";
    EXPECT_EQ(modes.back(), (Resolution{1920, 1080, 60}));
    EXPECT_FLOAT_EQ(Screen::dpi(), 96.0f) << "an unknown density falls back";
}

}  // namespace
}  // namespace engine
