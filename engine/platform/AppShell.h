#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/LaunchOptions.h"

namespace engine {

class GlGraphicsDevice;
class Runtime;

// The outer loop of the game: opens the window (or runs headless), pumps events into Input
// (which takes them in at the start of the next frame, see InputDriver), starts loading the
// start scene, steps the engine's frames at the target frame rate, never faster than the
// display refreshes (the renderer draws inside each step on the OpenGL device the shell
// installs for the window), and ends cleanly on a window close, SIGINT, SIGTERM,
// Application::Quit or the frame limit: OnApplicationQuit first, then every object destroyed,
// then the window closed.
class AppShell {
  public:
    // What the shell drives; the engine's runtime in the game, recorders in tests.
    struct Engine {
        // Run one whole frame with the real time that passed since the last one.
        std::function<void(double realDeltaSeconds)> step;
        // Send OnApplicationPause(paused) to every object.
        std::function<void(bool paused)> pause;
        // Send OnApplicationQuit to every object.
        std::function<void()> quit;
        // Destroy every object.
        std::function<void()> shutdown;
    };

    // Exit statuses of Run.
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailure = 1;

    // Return the hooks that drive the runtime; it must outlive the shell's Run.
    static Engine EngineFor(Runtime& runtime);

    AppShell(LaunchOptions options, Engine engine);
    ~AppShell();

    // Run until something ends the game; return the process exit status.
    int Run();

    // Return the frames run so far.
    std::int64_t frameCount() const { return frames_; }
    // Return the delta a headless frame reports: one frame at the target rate, 60 fps when
    // unlimited, so headless runs are deterministic.
    static double HeadlessFrameDelta();
    // Set the colour the window is cleared to when no camera clears it.
    void SetClearColor(float r, float g, float b) {
        clear_[0] = r;
        clear_[1] = g;
        clear_[2] = b;
    }

  private:
    bool ShouldStop() const;
    void LoadStartScene();
    int RunHeadless();
    int RunWindowed();
    void Finish();
    std::unique_ptr<GlGraphicsDevice> InstallDevice() const;
    static void RemoveDevice(std::unique_ptr<GlGraphicsDevice>& device);
    // Write the screenshot the options ask for after the last frame; false when it failed.
    bool CaptureIfAsked() const;

    LaunchOptions options_;
    Engine engine_;
    std::int64_t frames_ = 0;
    bool closeRequested_ = false;
    float clear_[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace engine
