/*
 * Turns pixels read back from the graphics device into PNG files. Both capture calls go through
 * Write, which asks the device for the pixels and hands them to WritePng; that checks the size,
 * encodes the whole image in memory and only then opens the file through WriteAll. A failure at
 * one of these stages is logged with the file path and comes back as false. Because the file is
 * opened last, a failed read or encode leaves an existing file at that path untouched.
 */
#include "engine/render/ScreenCapture.h"

#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

static_assert(sizeof(Color32) == 4, "pixels are handed to the encoder as RGBA bytes");

// Encoder callback: context is the byte vector WritePng passes, and each piece goes after the ones
// before it, so output in several calls still joins up in order.
void AppendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

// Write all bytes to the file; "" on success, else the reason. A regular file that could not
// be written completely is removed, so a full disk leaves no truncated image behind (a device or
// pipe is only written to).
std::string WriteAll(const std::string& filePath, const unsigned char* bytes, std::size_t size) {
    // O_TRUNC empties an existing file at once, so from here on its old contents are gone even if
    // a write fails.
    const int fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    // Asked of the open descriptor, so the answer is about the file being written. If fstat fails
    // the file counts as not regular and is not removed.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    int failure = 0;
    std::size_t done = 0;
    // write may take fewer bytes than it is offered: of 10000 bytes, a first call that takes 4096
    // leaves 5904 to send from offset 4096. An interrupted call (EINTR) matches none of the
    // branches, so the loop simply tries again.
    while (done < size && failure == 0) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            failure = errno;
        } else if (n == 0) {
            // A return of 0 sets no errno and makes no progress; without a failure code here the
            // loop could spin forever.
            failure = EIO;
        }
    }
    // Some file systems (network ones) report a full disk only when the file is closed.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0) return {};
    if (regular) ::unlink(filePath.c_str());
    return std::strerror(failure);
}

// A null source stands for the window; CaptureScreenshot passes it together with the screen's
// size.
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
    return ScreenCapture::WritePng(filePath, width, height, pixels);
}

}  // namespace

bool ScreenCapture::CaptureScreenshot(const std::string& filePath) {
    return Write(nullptr, Screen::width(), Screen::height(), filePath);
}

bool ScreenCapture::CaptureRenderTexture(RenderTexture& texture, const std::string& filePath) {
    return Write(&texture, texture.width(), texture.height(), filePath);
}

bool ScreenCapture::WritePng(const std::string& filePath, int width, int height,
                             std::span<const Color32> pixels) {
    // The encoder gets a bare pointer and reads width * height * 4 bytes from it, so the span must
    // hold exactly that many pixels: 1920 x 1080 needs 2073600. The signs are tested first because
    // a negative int would turn into a huge size_t, and the product is taken in size_t so it
    // cannot overflow int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Debug::LogError("Screenshot '" + filePath + "': " + std::to_string(pixels.size()) +
                        " pixels do not make a " + std::to_string(width) + " x " +
                        std::to_string(height) + " image");
        return false;
    }
    // Read bottom row first; PNG rows go top first.
    stbi_flip_vertically_on_write(1);
    std::vector<unsigned char> png;
    // Four channels and a stride of width * 4 bytes mean tightly packed rows: 7680 bytes each at a
    // width of 1920.
    const int encoded =
        stbi_write_png_to_func(AppendBytes, &png, width, height, 4, pixels.data(), width * 4);
    if (encoded == 0 || png.empty()) {
        Debug::LogError("Screenshot '" + filePath + "': the PNG cannot be encoded");
        return false;
    }
    const std::string failure = WriteAll(filePath, png.data(), png.size());
    if (!failure.empty()) {
        Debug::LogError("Screenshot '" + filePath + "' cannot be written: " + failure);
        return false;
    }
    return true;
}

}  // namespace engine
