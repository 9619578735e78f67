#pragma once

#include <functional>
#include <vector>

namespace engine {

// One display mode.
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// The game's view of its window and display. The window keeps it current; headless runs see a
// 1280x720 window on a 1920x1080 display.
class Screen {
  public:
    // Applies a resolution request to the real window; absent in headless runs.
    using Backend = std::function<void(int width, int height, bool fullScreen)>;

    // Return the window's width in pixels.
    static int width();
    // Return the window's height in pixels.
    static int height();
    // Return the display's dots per inch.
    static float dpi();
    // Return whether the game runs full screen.
    static bool fullScreen();
    // Switch between full screen and windowed, keeping the size.
    static void SetFullScreen(bool fullScreen);
    // Resize the window (or the full-screen mode). Sizes outside 1..16384 raise
    // ArgumentOutOfRangeException.
    static void SetResolution(int width, int height, bool fullScreen);
    // Return the display's current mode (the desktop's, not the window's).
    static Resolution currentResolution();
    // Return the display's modes, smallest first.
    static std::vector<Resolution> resolutions();

    // Platform side: install the function that applies requests to the window (empty: none).
    static void SetBackend(Backend backend);
    // Platform side: record the window's actual size and mode.
    static void ReportWindow(int width, int height, bool fullScreen);
    // Platform side: record the display's mode list, current mode and density.
    static void ReportDisplay(std::vector<Resolution> modes, Resolution current, float dpi);

    // Restore the headless defaults and remove the backend.
    static void Reset();
};

}  // namespace engine
