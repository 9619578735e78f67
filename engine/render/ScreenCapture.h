#pragma once

#include <string>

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
};

}  // namespace engine
