#include "engine/platform/AppShell.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

class AppShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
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
            if (onStep) onStep(static_cast<int>(deltas_.size()));
        };
        engine.pause = [this](bool paused) { calls_.push_back(paused ? "pause" : "resume"); };
        engine.quit = [this] { calls_.push_back("quit"); };
        engine.shutdown = [this] { calls_.push_back("shutdown"); };
        return engine;
    }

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
    Application::SetTargetFrameRate(50);
    AppShell shell(Headless(3), Recorder());
    EXPECT_EQ(shell.Run(), 0);
    EXPECT_EQ(shell.frameCount(), 3);
    EXPECT_EQ(calls_, (std::vector<std::string>{"step", "step", "step", "quit", "shutdown"}));
    for (double delta : deltas_)
        EXPECT_DOUBLE_EQ(delta, 0.02) << "fixed delta at 50 fps";

    calls_.clear();
    AppShell none(Headless(0), Recorder());
    EXPECT_EQ(none.Run(), 0);
    EXPECT_EQ(calls_, (std::vector<std::string>{"quit", "shutdown"}));
}

TEST_F(AppShellTest, QuitRequestsAndSignalsEndTheLoopAfterTheFrame) {
    struct Case {
        const char* label;
        std::function<void()> inFrameTwo;
    };
    const Case cases[] = {
        {"Application::Quit", [] { Application::Quit(); }},
        {"SIGTERM", [] { raise(SIGTERM); }},
        {"SIGINT", [] { raise(SIGINT); }},
    };
    for (const Case& c : cases) {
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
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << "the shell leaves signal handling as it found it";
}

TEST_F(AppShellTest, InjectedInputIsAppliedAtTheStartOfTheNextFrame) {
    std::vector<bool> downs;
    AppShell shell(Headless(3), Recorder([&](int frame) {
                       downs.push_back(Input::GetKeyDown(KeyCode::Space));
                       if (frame == 1) Input::InjectKeyDown(KeyCode::Space);
                   }));
    shell.Run();
    EXPECT_EQ(downs, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace engine
