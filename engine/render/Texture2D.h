#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/Texture.h"

namespace engine {

// A texture made from RGBA pixels held in memory, rows from the bottom up.
class Texture2D : public Texture {
  public:
    Texture2D(std::string name, int width, int height);

    // Read a PNG file; null (and a logged error) when it cannot be read or decoded.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& filePath, const std::string& name);
    // Return a 1x1 texture of the colour.
    static std::shared_ptr<Texture2D> Solid(const std::string& name, Color32 colour);

    Color32 GetPixel(int x, int y) const;
    // Set one pixel; coordinates outside the texture raise IndexOutOfRangeException.
    void SetPixel(int x, int y, Color32 colour);
    // Replace every pixel; the span must hold width x height colours.
    void SetPixels(std::span<const Color32> pixels);
    std::span<const Color32> pixels() const noexcept { return pixels_; }
    // Write access to the pixels for bulk updates; call Apply afterwards.
    std::span<Color32> mutablePixels() noexcept { return pixels_; }
    // Change the size, clearing every pixel to transparent black; the texture stays the same
    // object, so whatever refers to it keeps doing so.
    void Reinitialize(int width, int height);
    // Mark the pixels changed, so the device uploads them again.
    void Apply() { Touch(); }

  private:
    std::vector<Color32> pixels_;
};

}  // namespace engine
