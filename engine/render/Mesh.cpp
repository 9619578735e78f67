/*
 * Keeps a mesh's interleaved vertices, its index list and its bounding box in step with what
 * callers set. Positions come first, since they size the vertex array that the texture
 * coordinates, colours and indices are then checked against. Every successful change to the
 * geometry raises the version counter, and those that touch positions go through Changed, which
 * also rebuilds the box. Input that fails a check throws before anything is stored, so the earlier
 * data stays.
 */
#include "engine/render/Mesh.h"

#include <string>
#include <utility>

#include "engine/render/GraphicsDevice.h"
#include "engine/util/Exceptions.h"

namespace engine {

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

Mesh::~Mesh() {
    GraphicsDevice::Current().Release(gpu_, GpuKind::Mesh);
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    // Resizing keeps the uv and colour of the vertices that remain, as the loop writes only x, y
    // and z.
    vertices_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices_[i].x = vertices[i].x;
        vertices_[i].y = vertices[i].y;
        vertices_[i].z = vertices[i].z;
    }
    Changed();
}

void Mesh::SetUVs(std::span<const Vector2> uvs) {
    if (uvs.size() != vertices_.size())
        throw ArgumentException("Mesh '" + name() + "': " + std::to_string(uvs.size()) +
                                " uvs for " + std::to_string(vertices_.size()) + " vertices");
    for (std::size_t i = 0; i < uvs.size(); ++i) {
        vertices_[i].u = uvs[i].x;
        vertices_[i].v = uvs[i].y;
    }
    // Positions are untouched, so the box still holds and only the version moves.
    ++version_;
}

void Mesh::SetColors(std::span<const Color32> colors) {
    if (colors.size() != vertices_.size())
        throw ArgumentException("Mesh '" + name() + "': " + std::to_string(colors.size()) +
                                " colours for " + std::to_string(vertices_.size()) + " vertices");
    for (std::size_t i = 0; i < colors.size(); ++i)
        vertices_[i].color = colors[i];
    ++version_;
}

void Mesh::SetColors(std::span<const Color> colors) {
    std::vector<Color32> bytes(colors.begin(), colors.end());
    SetColors(std::span<const Color32>(bytes));
}

void Mesh::SetTriangles(std::span<const std::uint32_t> triangles) {
    if (triangles.size() % 3 != 0)
        throw ArgumentException("Mesh '" + name() + "': " + std::to_string(triangles.size()) +
                                " indices do not make whole triangles");
    for (const std::uint32_t index : triangles) {
        // Indices count from zero: with 4 vertices, 3 passes and 4 throws.
        if (index >= vertices_.size())
            throw ArgumentOutOfRangeException("Mesh '" + name() + "': index " +
                                              std::to_string(index) + " past " +
                                              std::to_string(vertices_.size()) + " vertices");
    }
    triangles_.assign(triangles.begin(), triangles.end());
    ++version_;
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> triangles) {
    // The check runs against the incoming vertices, because the stored ones are about to be
    // replaced.
    for (const std::uint32_t index : triangles) {
        if (index >= vertices.size())
            throw ArgumentOutOfRangeException("Mesh '" + name() + "': index " +
                                              std::to_string(index) + " past " +
                                              std::to_string(vertices.size()) + " vertices");
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    Changed();
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    Changed();
}

void Mesh::Changed() {
    ++version_;
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box: x values 5
    // and 7 give 5 to 7, not 0 to 7.
    Vector3 lo{vertices_[0].x, vertices_[0].y, vertices_[0].z};
    Vector3 hi = lo;
    for (const Vertex& v : vertices_) {
        lo = Vector3::Min(lo, {v.x, v.y, v.z});
        hi = Vector3::Max(hi, {v.x, v.y, v.z});
    }
    bounds_.SetMinMax(lo, hi);
}

}  // namespace engine
