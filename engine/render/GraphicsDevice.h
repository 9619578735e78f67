#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Vertex.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// What a GpuResource holds, so a device frees the right kind of objects.
enum class GpuKind { Texture, RenderTarget, Mesh, Program };

// A rectangle of whole pixels, origin bottom left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What the indices of a draw make.
enum class Primitive { Triangles, Lines };

// One draw: a range of the frame's geometry (or a whole mesh) with a material.
struct DrawCall {
    const Material* material = nullptr;
    // Stands in for the material's main texture when set (sprites batch by it).
    const Texture* texture = nullptr;
    // Draw this mesh with objectToWorld instead of the frame geometry.
    const Mesh* mesh = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Matrix4x4 objectToWorld = Matrix4x4::identity;
    // Lines take the indices in pairs, one pixel wide.
    Primitive primitive = Primitive::Triangles;
};

// Live device objects by kind (tests check that nothing leaks).
struct GpuObjectCounts {
    int textures = 0;
    int framebuffers = 0;
    int renderbuffers = 0;
    int buffers = 0;
    int vertexArrays = 0;
    int programs = 0;

    friend bool operator==(const GpuObjectCounts&, const GpuObjectCounts&) = default;
};

// Where the renderer's draws go: OpenGL with a window, or nothing in headless runs. One device
// is current at a time; with none installed the null device is.
class GraphicsDevice {
  public:
    virtual ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Return the current device.
    static GraphicsDevice& Current();
    // Make the device current; null returns to the null device. The caller keeps ownership
    // and uninstalls the device before destroying it.
    static void Install(GraphicsDevice* device);

    // Return whether draws reach pixels (false for the null device).
    virtual bool isReal() const = 0;
    // Draw into target (null: the window, size windowWidth x windowHeight) within the viewport.
    virtual void BeginTarget(RenderTexture* target, PixelRect viewport, int windowWidth,
                             int windowHeight) = 0;
    // Clear the viewport of the current target.
    virtual void Clear(bool colour, bool depth, Color value) = 0;
    virtual void SetViewProjection(const Matrix4x4& viewProjection) = 0;
    // Replace the frame geometry later draws take ranges of.
    virtual void SetFrameGeometry(std::span<const Vertex> vertices,
                                  std::span<const std::uint32_t> indices) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    // Make the device objects of a render texture now.
    virtual void Prepare(RenderTexture& texture) = 0;
    // Free what the device made for an asset; another device's objects are left alone.
    virtual void Release(GpuResource& resource, GpuKind kind) = 0;
    // Read RGBA pixels of the window (source null) or a render texture, bottom row first.
    virtual bool ReadPixels(RenderTexture* source, PixelRect area, std::vector<Color32>& out) = 0;
    virtual GpuObjectCounts liveObjects() const = 0;

    // Return the id that tells this device's objects apart.
    std::uint32_t id() const noexcept { return id_; }
    // Draw calls since the last ResetFrameStats.
    int drawCalls() const noexcept { return drawCalls_; }
    void ResetFrameStats() noexcept { drawCalls_ = 0; }
    // The colour the window is cleared to when no camera clears it.
    Color clearColor() const noexcept { return clearColor_; }
    void SetClearColor(Color colour) noexcept { clearColor_ = colour; }

  protected:
    GraphicsDevice();
    void CountDraw() noexcept { ++drawCalls_; }

  private:
    std::uint32_t id_;
    int drawCalls_ = 0;
    Color clearColor_ = Color::black;
};

}  // namespace engine
