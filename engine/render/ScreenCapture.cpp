#include "engine/render/ScreenCapture.h"

#include <stb/stb_image_write.h>

#include <vector>

#include "engine/app/Screen.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

bool Write(RenderTexture* source, int width, int height, const std::string& filePath) {
    GraphicsDevice& device = GraphicsDevice::Current();
    if (!device.isReal()) {
        Debug::LogError("Screenshot '" + filePath +
                        "': nothing is drawn without a graphics device");
        return false;
    }
    std::vector<Color32> pixels;
    if (!device.ReadPixels(source, {0, 0, width, height}, pixels)) {
        Debug::LogError("Screenshot '" + filePath + "': the pixels cannot be read");
        return false;
    }
    // Read bottom row first; PNG rows go top first.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(filePath.c_str(), width, height, 4, pixels.data(), width * 4);
    if (ok == 0) {
        Debug::LogError("Screenshot '" + filePath + "' cannot be written");
        return false;
    }
    return true;
}

}  // namespace

bool ScreenCapture::CaptureScreenshot(const std::string& filePath) {
    return Write(nullptr, Screen::width(), Screen::height(), filePath);
}

bool ScreenCapture::CaptureRenderTexture(RenderTexture& texture, const std::string& filePath) {
    return Write(&texture, texture.width(), texture.height(), filePath);
}

}  // namespace engine
