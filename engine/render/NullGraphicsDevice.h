#pragma once

#include "engine/render/GraphicsDevice.h"

namespace engine {

// The device of headless runs: draws are counted and dropped, render textures are only marked
// as made, pixels read back as transparent black.
class NullGraphicsDevice final : public GraphicsDevice {
  public:
    NullGraphicsDevice() = default;

    bool isReal() const override { return false; }
    void BeginTarget(RenderTexture* target, PixelRect viewport, int windowWidth,
                     int windowHeight) override;
    void Clear(bool, bool, Color) override {}
    void SetViewProjection(const Matrix4x4&) override {}
    void SetFrameGeometry(std::span<const Vertex>, std::span<const std::uint32_t>) override {}
    void Draw(const DrawCall&) override { CountDraw(); }
    void Prepare(RenderTexture& texture) override;
    void Release(GpuResource& resource, GpuKind kind) override;
    bool ReadPixels(RenderTexture* source, PixelRect area, std::vector<Color32>& out) override;
    GpuObjectCounts liveObjects() const override { return counts_; }

  private:
    GpuObjectCounts counts_;
};

}  // namespace engine
