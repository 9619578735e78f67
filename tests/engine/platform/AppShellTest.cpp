/*
 * Runs the shell's main loop against an engine made of callbacks for step, pause, quit and
 * shutdown, and checks how a run proceeds and ends. The simpler tests use recording callbacks
 * whose order of calls is compared as strings. The later ones build a Runtime, take its callbacks
 * from EngineFor and sometimes wrap one, to act or look at a chosen point in a frame. A run ends
 * by a frame limit, a quit request or a signal, and in each case quit is expected before shutdown.
 * Application and Input are static, so the fixture resets them around each test.
 */
#include "engine/platform/AppShell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

class AppShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static state outlives a test, so a frame rate, quit request or mouse setting left here
        // would change how the next shell runs.
        Application::Reset();
        Input::Reset();
    }
    void TearDown() override {
        Application::Reset();
        Input::Reset();
    }

    // Records what the shell asks of the engine; `onStep` runs inside the n-th step.
    AppShell::Engine Recorder(std::function<void(int frame)> onStep = {}) {
        AppShell::Engine engine;
        engine.step = [this, onStep](double delta) {
            calls_.push_back("step");
            deltas_.push_back(delta);
            // The delta is already stored, so the size counts from 1: the first step passes 1.
            // Clearing deltas_ therefore restarts the frame numbers as well.
            if (onStep) onStep(static_cast<int>(deltas_.size()));
        };
        engine.pause = [this](bool paused) { calls_.push_back(paused ? "pause" : "resume"); };
        engine.quit = [this] { calls_.push_back("quit"); };
        engine.shutdown = [this] { calls_.push_back("shutdown"); };
        return engine;
    }

    // An empty `frames` sets no limit, so the test itself must end the run with a quit request or
    // a signal. Zero is a real limit that runs no step at all.
    static LaunchOptions Headless(std::optional<std::int64_t> frames) {
        LaunchOptions options;
        options.headless = true;
        options.frames = frames;
        return options;
    }

    std::vector<std::string> calls_;
    std::vector<double> deltas_;
};

TEST_F(AppShellTest, HeadlessRunsTheFramesThenQuitsBeforeDestroying) {
    // The rate decides the headless delta: 1 / 50 = 0.02 seconds for each step, however long the
    // step really took.
    Application::SetTargetFrameRate(50);
    AppShell shell(Headless(3), Recorder());
    EXPECT_EQ(shell.Run(), 0);
    EXPECT_EQ(shell.frameCount(), 3);
    EXPECT_EQ(calls_, (std::vector<std::string>{"step", "step", "step", "quit", "shutdown"}));
    for (double delta : deltas_)
        EXPECT_DOUBLE_EQ(delta, 0.02) << "fixed delta at 50 fps";

    // Even a run without frames must go through quit and shutdown, so cleanup never depends on a
    // step having happened.
    calls_.clear();
    AppShell none(Headless(0), Recorder());
    EXPECT_EQ(none.Run(), 0);
    EXPECT_EQ(calls_, (std::vector<std::string>{"quit", "shutdown"}));
}

TEST_F(AppShellTest, MouseActsAsTouchOnlyWhenTheCommandLineAsks) {
    // The default has to be checked first, because the flag lives in the static Input and the
    // second shell leaves it on.
    AppShell plain(Headless(1), Recorder());
    plain.Run();
    EXPECT_FALSE(Input::mouseAsTouch());
    LaunchOptions options = Headless(1);
    options.mouseAsTouch = true;
    AppShell asked(options, Recorder());
    asked.Run();
    EXPECT_TRUE(Input::mouseAsTouch());
}

TEST_F(AppShellTest, QuitRequestsAndSignalsEndTheLoopAfterTheFrame) {
    struct Case {
        const char* label;
        std::function<void()> inFrameTwo;
    };
    // Each action runs inside the second step. raise() returns only after the handler has run, so
    // the request is already pending when that step ends, and no third step may follow.
    const Case cases[] = {
        {"Application::Quit", [] { Application::Quit(); }},
        {"SIGTERM", [] { raise(SIGTERM); }},
        {"SIGINT", [] { raise(SIGINT); }},
    };
    for (const Case& c : cases) {
        // Both lists must be emptied for each case: the calls are compared whole, and the frame
        // number comes from the size of deltas_.
        calls_.clear();
        deltas_.clear();
        Application::Reset();
        LogCapture log;
        AppShell shell(Headless(std::nullopt), Recorder([&](int frame) {
                           if (frame == 2) c.inFrameTwo();
                       }));
        EXPECT_EQ(shell.Run(), 0) << c.label;
        EXPECT_EQ(calls_, (std::vector<std::string>{"step", "step", "quit", "shutdown"}))
            << c.label;
    }
    // With a null new action, sigaction only reads the current one, so the check itself changes
    // nothing.
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << "the shell leaves signal handling as it found it";
}

// Records the messages the real runtime sends, in order.
class QuitRecorder : public MonoBehaviour {
  public:
    explicit QuitRecorder(std::vector<std::string>* log) : log_(log) {}
    void Update() override {
        log_->push_back(Input::GetKeyDown(KeyCode::Space) ? "update space down" : "update");
    }
    void OnApplicationQuit() override { log_->push_back("OnApplicationQuit"); }
    void OnDestroy() override { log_->push_back("OnDestroy"); }

  private:
    // Not owned. It must stay alive until OnDestroy has run, since that still writes to it; here
    // the shell's shutdown destroys the component while the vector is in scope.
    std::vector<std::string>* log_;
};

TEST_F(AppShellTest, RealRuntimeGetsInputNextFrameAndQuitBeforeDestroy) {
    RuntimeOptions runtimeOptions;
    runtimeOptions.manualClock = true;
    Runtime runtime(runtimeOptions);
    InputDriver input(runtime);
    std::vector<std::string> log;
    GameObject::Create("recorder")->AddComponent<QuitRecorder>(&log);

    int frames = 0;
    AppShell::Engine engine = AppShell::EngineFor(runtime);
    // The wrapper needs its own copy of the original callback. Calling engine.step from inside its
    // replacement would recurse without end.
    auto step = engine.step;
    engine.step = [&](double delta) {
        step(delta);
        // The key goes in after the first Update, so the second one sees it go down. By the third
        // it is no longer new, which gives a plain "update" before the signal ends the run.
        if (++frames == 1) Input::InjectKeyDown(KeyCode::Space);
        if (frames == 3) raise(SIGTERM);
    };
    AppShell shell(Headless(std::nullopt), engine);
    EXPECT_EQ(shell.Run(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update space down", "update",
                                             "OnApplicationQuit", "OnDestroy"}));
    EXPECT_TRUE(runtime.isShutDown());
}

TEST_F(AppShellTest, LoadsTheStartScene) {
    RuntimeOptions runtimeOptions;
    runtimeOptions.manualClock = true;
    Runtime runtime(runtimeOptions);
    int builds = 0;
    SceneManager::RegisterScene("ShellStartScene", [&](Scene) {
        ++builds;
        GameObject::Create("start object");
    });
    LaunchOptions options = Headless(3);
    options.scene = "ShellStartScene";
    AppShell::Engine engine = AppShell::EngineFor(runtime);
    bool loaded = false;
    auto shutdown = engine.shutdown;
    // The scene has to be inspected from inside the shutdown callback: once Run returns, its
    // objects are gone.
    engine.shutdown = [&] {
        // Seen before everything is destroyed.
        loaded = SceneManager::GetSceneByName("ShellStartScene").isLoaded() &&
                 GameObject::Find("start object") != nullptr;
        shutdown();
    };
    AppShell shell(options, engine);
    EXPECT_EQ(shell.Run(), 0);
    // The registered builder refers to the local `builds`, so it must not stay registered after
    // this test returns.
    SceneManager::UnregisterScene("ShellStartScene");
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(loaded);
}

// What the renderer draws inside the step is what the window shows: the shell no longer
// clears after the step, and the screenshot is taken after the last frame, before presenting.
TEST_F(AppShellTest, DrawingInTheRenderHookReachesTheScreenshotOfTheLastFrame) {
    const char* found = std::getenv("DISPLAY");
    // Copied into a string because changing the environment below may invalidate the pointer from
    // getenv.
    const std::string display = found != nullptr ? found : "";
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless, with no display at all" : "windowed");
        if (!headless && display.empty()) continue;  // a window needs a display
        RuntimeOptions runtimeOptions;
        runtimeOptions.manualClock = true;
        Runtime runtime(runtimeOptions);
        RenderDriver render(runtime);
        GameObject* eye = GameObject::Create("camera");
        eye->transform().SetPosition({0.0f, 0.0f, -10.0f});
        eye->AddComponent<Camera>()->SetOrthographicSize(360.0f);
        auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
        // The sprite and the camera share x = 0 and y = 0, so the 100 by 100 square covers the
        // centre pixel read below.
        sprite->SetSprite(nullptr, {0, 0, 1, 1}, {100.0f, 100.0f});
        sprite->SetColor(Color::green);

        // The process id keeps test processes running at the same time from overwriting each
        // other's picture.
        const std::string path =
            ::testing::TempDir() + "/blocktime-shell-" + std::to_string(::getpid()) + ".png";
        LaunchOptions options = Headless(3);
        options.headless = headless;
        options.screenshot = path;
        AppShell shell(options, AppShell::EngineFor(runtime));
        // Red appears nowhere else in the scene, so any red in the centre would have to come from
        // the shell's own clear.
        shell.SetClearColor(1.0f, 0.0f, 0.0f);
        // Headless screenshots draw without any window system.
        if (headless) ::unsetenv("DISPLAY");
        const int status = shell.Run();
        // Restored before the assertion, which leaves the test on failure and would otherwise
        // leave later tests without a display.
        if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
        ASSERT_EQ(status, 0);
        auto shot = Texture2D::LoadPng(path, "shot");
        std::remove(path.c_str());
        ASSERT_NE(shot, nullptr);
        const Color32 centre = shot->GetPixel(shot->width() / 2, shot->height() / 2);
        EXPECT_EQ(centre.g, 255);
        EXPECT_EQ(centre.r, 0) << "the camera cleared, not the shell's colour";
    }
}

}  // namespace
}  // namespace engine
