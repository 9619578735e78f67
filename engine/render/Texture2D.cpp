#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The largest block the PNG decoder may take for the image it decodes; 0 while none is decoded.
// A deflate stream inflates to whatever it says, and stb grows its buffer to hold it all: a PNG
// of a few hundred bytes could ask for gigabytes.
thread_local std::size_t g_decodeCap = 0;

void* CappedMalloc(std::size_t size) {
    return g_decodeCap != 0 && size > g_decodeCap ? nullptr : std::malloc(size);
}

void* CappedRealloc(void* block, std::size_t size) {
    return g_decodeCap != 0 && size > g_decodeCap ? nullptr : std::realloc(block, size);
}

}  // namespace

// The decoder is compiled here, PNG only (stb takes other formats too, some from a header alone)
// and with capped allocations; static, so it stays apart from the system's stb library.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_MALLOC(size) CappedMalloc(size)
#define STBI_REALLOC(block, size) CappedRealloc(block, size)
#define STBI_FREE(block) std::free(block)
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#else
#pragma GCC diagnostic pop
#endif

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {

Texture2D::Texture2D(std::string name, int width, int height)
    : Texture(std::move(name), width, height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& filePath,
                                              const std::string& name) {
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info(filePath.c_str(), &width, &height, &channels) == 0) {
        Debug::LogError("Texture '" + filePath +
                        "' cannot be read as a PNG: " + stbi_failure_reason());
        return nullptr;
    }
    if (width > kMaxSize || height > kMaxSize) {
        Debug::LogError("Texture '" + filePath + "' is " + std::to_string(width) + "x" +
                        std::to_string(height) + ", larger than " + std::to_string(kMaxSize) +
                        " a side");
        return nullptr;
    }
    // Rows come top first from the file; textures keep the bottom row first, as GL does.
    stbi_set_flip_vertically_on_load(1);
    // Room for the rows as filtered in the file at 16 bits a channel, twice over (the inflate
    // buffer doubles as it grows), and for small images' bookkeeping.
    const auto rows = static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * 8);
    g_decodeCap = 2 * rows + (std::size_t{1} << 20);
    stbi_uc* data = stbi_load(filePath.c_str(), &width, &height, &channels, 4);
    g_decodeCap = 0;
    if (data == nullptr) {
        Debug::LogError("Texture '" + filePath + "' cannot be read: " + stbi_failure_reason());
        return nullptr;
    }
    std::shared_ptr<Texture2D> texture;
    try {
        texture = std::make_shared<Texture2D>(name, width, height);
    } catch (const ArgumentOutOfRangeException& error) {
        stbi_image_free(data);
        Debug::LogError("Texture '" + filePath + "' cannot be used: " + error.what());
        return nullptr;
    }
    const auto* texels = reinterpret_cast<const Color32*>(data);
    std::copy(texels, texels + texture->pixels_.size(), texture->pixels_.begin());
    stbi_image_free(data);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::Solid(const std::string& name, Color32 colour) {
    auto texture = std::make_shared<Texture2D>(name, 1, 1);
    texture->SetPixel(0, 0, colour);
    return texture;
}

void Texture2D::Reinitialize(int width, int height) {
    SetSize(width, height);
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{});
    Touch();
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        throw IndexOutOfRangeException("Texture '" + name() + "': pixel (" + std::to_string(x) +
                                       ", " + std::to_string(y) + ") is outside");
    return pixels_[static_cast<std::size_t>(y) * width() + x];
}

void Texture2D::SetPixel(int x, int y, Color32 colour) {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        throw IndexOutOfRangeException("Texture '" + name() + "': pixel (" + std::to_string(x) +
                                       ", " + std::to_string(y) + ") is outside");
    pixels_[static_cast<std::size_t>(y) * width() + x] = colour;
    Touch();
}

void Texture2D::SetPixels(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size())
        throw ArgumentException("Texture '" + name() + "': " + std::to_string(pixels.size()) +
                                " pixels given for " + std::to_string(pixels_.size()));
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    Touch();
}

}  // namespace engine
