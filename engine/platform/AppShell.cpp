#include "engine/platform/AppShell.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/GlGraphicsDevice.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

// A real delta larger than this (a debugger stop, a suspended laptop) is reported as this; the
// engine clamps deltas again by its own maximum.
constexpr double kMaxRealDelta = 1.0;

}  // namespace

AppShell::AppShell(LaunchOptions options, Engine engine)
    : options_(std::move(options)), engine_(std::move(engine)) {}

AppShell::~AppShell() = default;

AppShell::Engine AppShell::EngineFor(Runtime& runtime) {
    Engine engine;
    engine.step = [&runtime](double delta) { runtime.Step(delta); };
    engine.pause = [&runtime](bool paused) { runtime.SendApplicationPause(paused); };
    engine.quit = [&runtime] { runtime.SendApplicationQuit(); };
    engine.shutdown = [&runtime] { runtime.Shutdown(); };
    return engine;
}

double AppShell::HeadlessFrameDelta() {
    const int rate = Application::targetFrameRate();
    return rate > 0 ? 1.0 / rate : 1.0 / 60.0;
}

bool AppShell::ShouldStop() const {
    if (closeRequested_ || QuitSignals::received() || Application::isQuitRequested()) return true;
    return options_.frames && frames_ >= *options_.frames;
}

int AppShell::Run() {
    QuitSignals::Clear();
    if (!QuitSignals::Install())
        Debug::LogWarning("AppShell: cannot handle SIGINT, SIGTERM and SIGHUP");
    if (options_.mouseAsTouch) Input::SetMouseAsTouch(true);
    const int status = options_.headless ? RunHeadless() : RunWindowed();
    QuitSignals::Uninstall();
    return status;
}

void AppShell::LoadStartScene() {
    // The command line checked the name; the load completes during the first frames.
    if (options_.scene) SceneManager::LoadSceneAsync(*options_.scene, LoadSceneMode::Single);
}

int AppShell::RunHeadless() {
    Debug::Log("AppShell: running headless");
    // A screenshot needs pixels: a context without a window (surfaceless EGL), else a hidden
    // window's (both software GL where there is no GPU).
    OffscreenContext offscreen;
    SdlWindow window;
    std::unique_ptr<GlGraphicsDevice> device;
    if (options_.screenshot) {
        if (offscreen.Open()) {
            device = InstallDevice();
            device->SetWindowFramebuffer(offscreen.framebuffer());
        } else {
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            if (!window.Open("Blocktime", true)) {
                Debug::LogError("AppShell: no OpenGL context for the screenshot");
                return kExitFailure;
            }
            device = InstallDevice();
        }
    }
    LoadStartScene();
    bool captured = true;
    while (!ShouldStop()) {
        if (engine_.step) engine_.step(HeadlessFrameDelta());
        ++frames_;
        if (ShouldStop()) captured = CaptureIfAsked();
    }
    Finish();
    RemoveDevice(device);
    offscreen.Close();
    window.Close();
    return captured ? kExitOk : kExitFailure;
}

std::unique_ptr<GlGraphicsDevice> AppShell::InstallDevice() const {
    auto device = std::make_unique<GlGraphicsDevice>();
    device->SetClearColor({clear_[0], clear_[1], clear_[2], 1.0f});
    GraphicsDevice::Install(device.get());
    return device;
}

void AppShell::RemoveDevice(std::unique_ptr<GlGraphicsDevice>& device) {
    if (!device) return;
    GraphicsDevice::Install(nullptr);
    device.reset();
}

bool AppShell::CaptureIfAsked() const {
    if (!options_.screenshot) return true;
    if (!ScreenCapture::CaptureScreenshot(*options_.screenshot)) return false;
    Debug::Log("AppShell: screenshot written to " + *options_.screenshot);
    return true;
}

int AppShell::RunWindowed() {
    // Our own handlers turn signals into a normal quit; SDL's would race with them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SdlWindow window;
    if (!window.Open("Blocktime")) {
        Debug::LogError("AppShell: no window; use --headless to run without a display");
        return kExitFailure;
    }
    Debug::Log("AppShell: window open, OpenGL " + window.glVersion());
    std::unique_ptr<GlGraphicsDevice> device = InstallDevice();
    SdlEventPump pump(window, {[this] { closeRequested_ = true; },
                               [this](bool paused) {
                                   if (engine_.pause) engine_.pause(paused);
                               }});
    pump.Open();
    LoadStartScene();

    FramePacer pacer;
    auto last = FramePacer::Clock::now();
    bool captured = true;
    while (!ShouldStop()) {
        pump.Pump();
        if (ShouldStop()) break;
        const auto now = FramePacer::Clock::now();
        double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        if (delta > kMaxRealDelta) delta = kMaxRealDelta;

        // The renderer draws (and clears) inside the step; the shell only presents.
        if (engine_.step) engine_.step(delta);
        ++frames_;
        if (ShouldStop()) captured = CaptureIfAsked();
        // With no target frame rate the display's refresh paces the loop. Drivers without swap
        // control (a virtual display) present at once, so the pacer caps the rate either way.
        const bool vsync = Application::targetFrameRate() <= 0;
        if (!pump.isMinimized()) {
            window.SetVSync(vsync);
            window.Present();
        }
        pacer.Wait(FramePacer::WindowInterval(Application::targetFrameRate(),
                                              Screen::currentResolution().refreshRate,
                                              vsync && !pump.isMinimized()));
    }
    // Objects go before the window, so OnApplicationQuit and OnDestroy still see a live
    // context and screen; the device goes after them, before its context.
    Finish();
    RemoveDevice(device);
    window.Close();
    return captured ? kExitOk : kExitFailure;
}

void AppShell::Finish() {
    if (QuitSignals::received()) {
        Debug::Log("AppShell: quitting on signal " + std::to_string(QuitSignals::lastSignal()));
    }
    if (engine_.quit) engine_.quit();
    Debug::Log("AppShell: OnApplicationQuit sent after " + std::to_string(frames_) + " frames");
    if (engine_.shutdown) engine_.shutdown();
}

}  // namespace engine
