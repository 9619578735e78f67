#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

// Displays report a few dozen modes; anything beyond this is a broken driver.
constexpr int kMaxDisplayModes = 256;

// Video starts once per process and stays up: shutting it down unloads the OpenGL driver, whose
// leftovers then show up as leaks of an unknown module, and reopening costs time in tests.
bool StartVideo() {
    static bool started = false;
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    started = true;
    return true;
}

}  // namespace

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(const std::string& title, bool hidden) {
    if (window_ != nullptr) return true;
    if (!StartVideo()) {
        Debug::LogError(std::string("SdlWindow: cannot start video: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (Screen::fullScreen()) flags |= SDL_WINDOW_FULLSCREEN;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               Screen::width(), Screen::height(), flags);
    if (window_ == nullptr) {
        Debug::LogError(std::string("SdlWindow: cannot create the window: ") + SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        Debug::LogError(std::string("SdlWindow: cannot create an OpenGL 3.3 core context: ") +
                        SDL_GetError());
        Close();
        return false;
    }
    SetVSync(false);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glVersion_ = version != nullptr ? version : "";

    ReportDisplay();
    RefreshScreen();
    Screen::SetBackend([this](int w, int h, bool full) { ApplyResolution(w, h, full); });
    return true;
}

void SdlWindow::SetVSync(bool on) {
    const int interval = on ? 1 : 0;
    if (context_ == nullptr || swapInterval_ == interval) return;
    // Drivers without swap control keep presenting unpaced; the frame pacer still caps a set
    // target frame rate. Either way the request is not repeated every frame.
    SDL_GL_SetSwapInterval(interval);
    swapInterval_ = interval;
}

void SdlWindow::Close() {
    if (window_ != nullptr) Screen::SetBackend({});
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
        swapInterval_ = -1;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    glVersion_.clear();
}

void SdlWindow::Clear(float r, float g, float b, float a) {
    if (window_ == nullptr) return;
    glViewport(0, 0, Screen::width(), Screen::height());
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SdlWindow::Present() {
    if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

void SdlWindow::RefreshScreen() {
    if (window_ == nullptr) return;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    Screen::ReportWindow(w, h, full);
}

unsigned SdlWindow::id() const {
    return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

void SdlWindow::ApplyResolution(int width, int height, bool fullScreen) {
    if (window_ == nullptr) return;
    if (fullScreen) {
        // Full screen switches the display to the closest mode to the size asked for.
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        SDL_DisplayMode closest{};
        const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr) {
            SDL_SetWindowDisplayMode(window_, &closest);
        }
        SDL_SetWindowSize(window_, width, height);
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
            Debug::LogWarning(std::string("SdlWindow: full screen refused: ") + SDL_GetError());
        }
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width, height);
    }
    RefreshScreen();
}

void SdlWindow::ReportDisplay() {
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    std::vector<Resolution> modes;
    const int count = std::min(SDL_GetNumDisplayModes(display), kMaxDisplayModes);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(display, i, &mode) == 0) {
            modes.push_back({mode.w, mode.h, mode.refresh_rate});
        }
    }
    SDL_DisplayMode desktop{};
    Resolution current{Screen::width(), Screen::height(), 0};
    if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
        current = {desktop.w, desktop.h, desktop.refresh_rate};
    }
    if (modes.empty()) modes.push_back(current);
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
    Screen::ReportDisplay(std::move(modes), current, dpi);
}

}  // namespace engine

// Leak checks under AddressSanitizer: ignore what the system's D-Bus library, which SDL's video
// start opens, keeps until exit. Defined here so every program that opens a window has it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
