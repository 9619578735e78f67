#pragma once

#include <string>

struct SDL_Window;

namespace engine {

// The game's window with its OpenGL 3.3 core context. While open it keeps Screen current and
// applies Screen::SetResolution requests.
class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Open the window at Screen's current size (hidden: only for its context, as headless
    // screenshots use it). Return false and log the reason on failure.
    bool Open(const std::string& title, bool hidden = false);
    // Close the window and release the context (also done by the destructor).
    void Close();

    // Clear the whole window to the colour (components 0..1).
    void Clear(float r, float g, float b, float a);
    // Show what was drawn.
    void Present();
    // Wait for the display's refresh when presenting (on) or not (off).
    void SetVSync(bool on);
    // Read Screen's size from the window again (after resizes and mode changes).
    void RefreshScreen();

    // Return whether the window is open.
    bool isOpen() const { return window_ != nullptr; }
    // Return the SDL window id the window's events carry.
    unsigned id() const;
    // Return the OpenGL version text the context reports ("" when closed).
    const std::string& glVersion() const { return glVersion_; }

  private:
    void ApplyResolution(int width, int height, bool fullScreen);
    void ReportDisplay();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string glVersion_;
    int swapInterval_ = -1;  // unknown until first set
};

}  // namespace engine
