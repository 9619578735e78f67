#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/GpuResource.h"

namespace engine {

// How a texture is sampled between texels.
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

// An image the renderer samples: a Texture2D made from pixels or a RenderTexture drawn into.
class Texture : public Object {
  public:
    // Larger than any texture a GL 3.3 driver takes; a bound for sizes that come from files.
    static constexpr int kMaxSize = 16384;

    ~Texture() override;

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    FilterMode filterMode() const noexcept { return filterMode_; }
    void SetFilterMode(FilterMode mode);

    // The device side of the texture; for graphics devices only.
    GpuResource& gpu() const noexcept { return gpu_; }
    // Return the version the pixels or settings are at; a device uploads again when it changes.
    std::uint32_t version() const noexcept { return version_; }

  protected:
    Texture(std::string name, int width, int height);
    void SetSize(int width, int height);
    void Touch() noexcept { ++version_; }
    // Free the device objects (the current device's only).
    void ReleaseGpu();

  private:
    int width_;
    int height_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    std::uint32_t version_ = 1;
    mutable GpuResource gpu_;
};

}  // namespace engine
