#pragma once

#include <span>
#include <string>

#include "engine/math/Color32.h"

namespace engine {

class RenderTexture;

// Writes what was drawn to PNG files.
class ScreenCapture {
  public:
    // Write the window's current frame (before it is presented) to a PNG; false and a logged
    // error when there is nothing to read or the file cannot be written.
    static bool CaptureScreenshot(const std::string& filePath);
    // Write a render texture's pixels to a PNG.
    static bool CaptureRenderTexture(RenderTexture& texture, const std::string& filePath);
    // Write pixels (bottom row first, as read back) to a PNG. Every write is checked: on a
    // failure nothing partial is left behind, the error is logged and the result is false.
    static bool WritePng(const std::string& filePath, int width, int height,
                         std::span<const Color32> pixels);
};

}  // namespace engine
