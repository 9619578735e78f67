#pragma once

#include <cstdint>
#include <vector>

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
    // Start a camera's queue; depth is measured along the row given (the camera's forward in
    // world space, with its offset).
    void Reset(const Vector3& forward, float offset);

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
        int sortingOrder;
        float depth;
        std::int64_t creation;   // the renderer's instance id
        std::uint32_t sequence;  // order within the frame, for items of one renderer
        const Material* material;
        const Texture* texture;
        const Mesh* mesh;
        std::uint32_t firstVertex;
        std::uint32_t quadCount;
        Matrix4x4 objectToWorld;
    };

    Vector3 forward_{0.0f, 0.0f, 1.0f};
    float offset_ = 0.0f;
    std::vector<Item> items_;
    std::vector<std::uint32_t> order_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
