#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <fstream>
#include <string>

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
    // stb reads other formats too, some (TGA) from a header alone, making the whole image the
    // header claims: only a PNG within the texture bound is decoded.
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char signature[8] = {};
    std::ifstream(filePath, std::ios::binary).read(reinterpret_cast<char*>(signature), 8);
    if (!std::equal(signature, signature + 8, kSignature)) {
        Debug::LogError("Texture '" + filePath + "' is not a PNG file");
        return nullptr;
    }
    if (stbi_info(filePath.c_str(), &width, &height, &channels) != 0 &&
        (width > kMaxSize || height > kMaxSize)) {
        Debug::LogError("Texture '" + filePath + "' is " + std::to_string(width) + "x" +
                        std::to_string(height) + ", larger than " + std::to_string(kMaxSize) +
                        " a side");
        return nullptr;
    }
    // Rows come top first from the file; textures keep the bottom row first, as GL does.
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* data = stbi_load(filePath.c_str(), &width, &height, &channels, 4);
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
