#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Vertex.h"

namespace engine {

class GraphicsDevice;
class Material;
class Mesh;
class Renderer;
class Texture;

// One camera's draws of a frame. Renderers add quads (in world space) or meshes; the queue
// sorts them by sorting order, then back to front by depth, then in the renderers' creation
// order, and sends runs of neighbours with the same material and texture as one draw call.
class DrawQueue {
  public:
    // Start a camera's queue: view is the camera's world-to-camera matrix (depth is its z),
    // and the half sizes and clip planes bound what it sees.
    void Reset(const Matrix4x4& view, float halfWidth, float halfHeight, float nearPlane,
               float farPlane);
    // Return whether a world box is inside the camera's view.
    bool Sees(const Bounds& box) const;
    // Return whether any of the vertices' box is inside the view (sprites cull the quads they
    // just wrote, which costs less than a second pass over their corners).
    bool Sees(const Vertex* vertices, int count) const;
    // Take back the last quads added (culled after writing).
    void DropLast();

    // Return the camera-space depth of a world point.
    float Depth(const Vector3& worldPosition) const {
        return forward_.x * worldPosition.x + forward_.y * worldPosition.y +
               forward_.z * worldPosition.z + offset_;
    }
    // Add quads drawn at depth; return room for 4 vertices per quad (corners in the order
    // bottom left, top left, top right, bottom right).
    Vertex* AddQuads(const Renderer& renderer, const Material* material, const Texture* texture,
                     float depth, int quads);
    // Add a mesh drawn at depth with its own transform.
    void AddMesh(const Renderer& renderer, const Material* material, const Texture* texture,
                 float depth, const Mesh& mesh, const Matrix4x4& objectToWorld);

    // Sort and send everything to the device.
    void Submit(GraphicsDevice& device);

    std::size_t itemCount() const noexcept { return items_.size(); }

  private:
    struct Item {
        const Material* material;
        const Texture* texture;
        const Mesh* mesh;
        std::uint32_t firstVertex;
        std::uint32_t quadCount;
        std::uint32_t matrix;  // index into matrices_ for meshes
    };
    // Sorting order and depth in the high word, creation and arrival in the low one, so the
    // sort compares two integers.
    struct Key {
        std::uint64_t high;
        std::uint64_t low;
        std::uint32_t item;
        friend bool operator<(const Key& a, const Key& b) {
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        }
    };
    void AddKey(const Renderer& renderer, float depth);

    Vector3 forward_{0.0f, 0.0f, 1.0f};
    float offset_ = 0.0f;
    Matrix4x4 view_ = Matrix4x4::identity;
    float halfWidth_ = 0.0f;
    float halfHeight_ = 0.0f;
    float near_ = 0.0f;
    float far_ = 0.0f;
    std::vector<Item> items_;
    std::vector<Key> keys_;
    std::vector<Key> sorted_;
    std::vector<std::uint32_t> lastOrder_;  // last frame's sorted item indices
    std::vector<Matrix4x4> matrices_;
    std::vector<Vertex> vertices_;  // the first vertexCount_ are this frame's
    std::size_t vertexCount_ = 0;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
