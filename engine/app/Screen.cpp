/*
 * Keeps one process-wide record of the window and the display behind a mutex. Requests go through
 * SetResolution: without a backend they are written straight into the record, with one they are
 * passed on and the record changes when the window answers through ReportWindow. A size read right
 * after a request may therefore still be the old one. Facts about the display arrive separately
 * through ReportDisplay.
 */
#include "engine/app/Screen.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

constexpr int kMaxSide = 16384;

struct ScreenState {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    float dpi = 96.0f;
    Resolution current{1920, 1080, 60};
    std::vector<Resolution> modes{{800, 600, 60},  {1024, 768, 60}, {1280, 720, 60},
                                  {1280, 800, 60}, {1366, 768, 60}, {1600, 900, 60},
                                  {1920, 1080, 60}};
    Screen::Backend backend;
};

std::mutex& StateMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference, so a caller must hold StateMutex for as long as it uses the state.
ScreenState& State() {
    static ScreenState state;
    return state;
}

void CheckSide(const char* what, int value) {
    if (value < 1 || value > kMaxSide) {
        throw ArgumentOutOfRangeException("Screen::SetResolution: " + std::string(what) + " " +
                                          std::to_string(value) + " is outside 1.." +
                                          std::to_string(kMaxSide));
    }
}

}  // namespace

int Screen::width() {
    std::lock_guard lock(StateMutex());
    return State().width;
}

int Screen::height() {
    std::lock_guard lock(StateMutex());
    return State().height;
}

float Screen::dpi() {
    std::lock_guard lock(StateMutex());
    return State().dpi;
}

bool Screen::fullScreen() {
    std::lock_guard lock(StateMutex());
    return State().fullScreen;
}

void Screen::SetFullScreen(bool fullScreen) {
    int w = 0;
    int h = 0;
    {
        // The lock ends with this block because SetResolution takes the same non-recursive mutex;
        // holding it across that call would deadlock.
        std::lock_guard lock(StateMutex());
        w = State().width;
        h = State().height;
    }
    SetResolution(w, h, fullScreen);
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // Both sides are checked before anything is stored or sent, so a refused size such as 0 or
    // 16385 leaves the state as it was.
    CheckSide("width", width);
    CheckSide("height", height);
    Backend backend;
    {
        std::lock_guard lock(StateMutex());
        // A copy, so the function stays alive for the call below even if SetBackend replaces it in
        // the meantime.
        backend = State().backend;
        if (!backend) {
            State().width = width;
            State().height = height;
            State().fullScreen = fullScreen;
            return;
        }
    }
    // Called outside the lock: the window reports its new size back through ReportWindow.
    backend(width, height, fullScreen);
}

Resolution Screen::currentResolution() {
    std::lock_guard lock(StateMutex());
    return State().current;
}

std::vector<Resolution> Screen::resolutions() {
    std::lock_guard lock(StateMutex());
    return State().modes;
}

void Screen::SetBackend(Backend backend) {
    std::lock_guard lock(StateMutex());
    State().backend = std::move(backend);
}

void Screen::ReportWindow(int width, int height, bool fullScreen) {
    std::lock_guard lock(StateMutex());
    // A reported side of 0 is stored as 1, so code that divides by the width or height does not
    // divide by zero.
    State().width = std::max(width, 1);
    State().height = std::max(height, 1);
    State().fullScreen = fullScreen;
}

void Screen::ReportDisplay(std::vector<Resolution> modes, Resolution current, float dpi) {
    std::sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
        if (a.width != b.width) return a.width < b.width;
        if (a.height != b.height) return a.height < b.height;
        return a.refreshRate < b.refreshRate;
    });
    std::lock_guard lock(StateMutex());
    State().modes = std::move(modes);
    State().current = current;
    // Zero, negative and NaN densities fail the comparison and fall back to 96.
    State().dpi = dpi > 0.0f ? dpi : 96.0f;
}

void Screen::Reset() {
    std::lock_guard lock(StateMutex());
    State() = ScreenState{};
}

}  // namespace engine
