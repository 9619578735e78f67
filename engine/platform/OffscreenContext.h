#pragma once

namespace engine {

// An OpenGL 3.3 core context without any window or display (Mesa's surfaceless EGL platform),
// drawing into a framebuffer of Screen's size: what headless screenshots draw into.
class OffscreenContext {
  public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Make the context current with its framebuffer; false and a logged reason when the
    // platform has none.
    bool Open();
    void Close();
    bool isOpen() const noexcept { return context_ != nullptr; }
    // The framebuffer that stands in for a window.
    unsigned framebuffer() const noexcept { return framebuffer_; }

  private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
};

}  // namespace engine
