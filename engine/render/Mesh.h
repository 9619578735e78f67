#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Vertex.h"

namespace engine {

// Triangles with per-vertex positions, texture coordinates and colours, and 32-bit indices.
// The device uploads it when it changed since the last draw.
class Mesh : public Object {
  public:
    explicit Mesh(std::string name = "Mesh");
    ~Mesh() override;

    // Set the vertex positions; uvs and colours are resized to match (new ones zero and white).
    void SetVertices(std::span<const Vector3> vertices);
    // Set the texture coordinates; the count must match the vertices.
    void SetUVs(std::span<const Vector2> uvs);
    // Set the colours; the count must match the vertices.
    void SetColors(std::span<const Color32> colors);
    void SetColors(std::span<const Color> colors);
    // Set the triangles, three indices each; an index past the vertices raises
    // ArgumentOutOfRangeException.
    void SetTriangles(std::span<const std::uint32_t> triangles);
    // Replace everything at once from device vertices (the fast path of the builders).
    void SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> triangles);
    // Remove every vertex and triangle.
    void Clear();
    // Hint that the mesh changes often (kept in a stream buffer by the device).
    void MarkDynamic() { dynamic_ = true; }

    int vertexCount() const noexcept { return static_cast<int>(vertices_.size()); }
    std::span<const Vertex> vertices() const noexcept { return vertices_; }
    std::span<const std::uint32_t> triangles() const noexcept { return triangles_; }
    bool isDynamic() const noexcept { return dynamic_; }
    // Return the box around the vertices, in the mesh's space.
    Bounds bounds() const noexcept { return bounds_; }

    GpuResource& gpu() const noexcept { return gpu_; }
    std::uint32_t version() const noexcept { return version_; }

  private:
    void Changed();

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> triangles_;
    Bounds bounds_{};
    bool dynamic_ = false;
    std::uint32_t version_ = 1;
    mutable GpuResource gpu_;
};

}  // namespace engine
