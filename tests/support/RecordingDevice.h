#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace engine {

// A device that keeps what the GL device would upload: the frame's vertices and indices, and
// the vertices of each draw's range in draw order.
class RecordingDevice final : public GraphicsDevice {
  public:
    bool isReal() const override { return false; }
    void BeginTarget(RenderTexture*, PixelRect, int, int) override {}
    void Clear(bool, bool, Color) override {}
    void SetViewProjection(const Matrix4x4&) override {}
    void SetFrameGeometry(std::span<const Vertex> vertices,
                          std::span<const std::uint32_t> indices) override {
        vertices_.assign(vertices.begin(), vertices.end());
        indices_.assign(indices.begin(), indices.end());
    }
    void Draw(const DrawCall& call) override {
        CountDraw();
        if (call.mesh != nullptr) return;
        drawn_.insert(drawn_.end(), indices_.begin() + call.firstIndex,
                      indices_.begin() + call.firstIndex + call.indexCount);
    }
    void Prepare(RenderTexture&) override {}
    void Release(GpuResource&, GpuKind) override {}
    bool ReadPixels(RenderTexture*, PixelRect, std::vector<Color32>&) override { return false; }
    GpuObjectCounts liveObjects() const override { return {}; }

    // Return the first vertex of each quad drawn since the last call, in draw order.
    std::vector<std::uint32_t> TakeQuadsDrawn() {
        std::vector<std::uint32_t> firsts;
        for (std::size_t i = 0; i + 6 <= drawn_.size(); i += 6)
            firsts.push_back(drawn_[i]);
        drawn_.clear();
        return firsts;
    }
    // Return the vertices drawn since the last call, in draw order.
    std::vector<Vertex> TakeVerticesDrawn() {
        std::vector<Vertex> out;
        for (const std::uint32_t i : drawn_)
            out.push_back(vertices_[i]);
        drawn_.clear();
        return out;
    }

  private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> drawn_;
};

}  // namespace engine
