#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace engine {

class Shader;

// The OpenGL 3.3 core device. Made and used while the window's context is current; it frees
// every object it made when destroyed. Everything is drawn with alpha blending and no depth
// test: the renderer has sorted it back to front.
class GlGraphicsDevice final : public GraphicsDevice {
  public:
    GlGraphicsDevice();
    ~GlGraphicsDevice() override;

    bool isReal() const override { return true; }
    void BeginTarget(RenderTexture* target, PixelRect viewport, int windowWidth,
                     int windowHeight) override;
    void Clear(bool colour, bool depth, Color value) override;
    void SetViewProjection(const Matrix4x4& viewProjection) override {
        viewProjection_ = viewProjection;
    }
    void SetFrameGeometry(std::span<const Vertex> vertices,
                          std::span<const std::uint32_t> indices) override;
    void Draw(const DrawCall& call) override;
    void Prepare(RenderTexture& texture) override;
    void Release(GpuResource& resource, GpuKind kind) override;
    bool ReadPixels(RenderTexture* source, PixelRect area, std::vector<Color32>& out) override;
    GpuObjectCounts liveObjects() const override;
    // Draw "to the window" into this framebuffer (a context without a window has one of its
    // own); 0 is the window's.
    void SetWindowFramebuffer(unsigned framebuffer) { windowFramebuffer_ = framebuffer; }

  private:
    struct Uniform {
        int property;  // the property id of its name, or -1 for the renderer's own
        int location;
        unsigned type;  // GL type enum
        int size;       // array length
        int builtin;    // 0 none, 1 view-projection, 2 object-to-world
    };
    struct Program {
        unsigned name = 0;
        std::vector<Uniform> uniforms;
    };

    const Program* ProgramFor(const Shader& shader);
    bool Compile(const Shader& shader, Program& program);
    unsigned TextureName(const Texture& texture);
    void Upload(const Texture& texture);
    void Upload(const Mesh& mesh);
    void SetUniform(const Uniform& uniform, const DrawCall& call, int& textureUnit);
    unsigned MakeVertexArray(unsigned vertexBuffer, unsigned indexBuffer);

    Matrix4x4 viewProjection_ = Matrix4x4::identity;
    unsigned frameArray_ = 0;
    unsigned frameVertices_ = 0;
    unsigned frameIndices_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned boundFramebuffer_ = 0;
    unsigned windowFramebuffer_ = 0;
    std::unordered_map<unsigned, Program> programs_;  // by GL program name
    std::unordered_set<unsigned> textures_;
    std::unordered_set<unsigned> framebuffers_;
    std::unordered_set<unsigned> renderbuffers_;
    std::unordered_set<unsigned> buffers_;
    std::unordered_set<unsigned> vertexArrays_;
    std::vector<float> scratch_;
};

}  // namespace engine
