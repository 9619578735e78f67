#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"

namespace engine {

class GraphicsDevice;
class Material;
class Mesh;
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
    // Return whether the world box from lo to hi is inside the view.
    bool SeesBox(const Vector3& lo, const Vector3& hi) const {
        return axisAligned_ ? MeetsViewBox(lo, hi) : SeesTurnedBox(lo, hi);
    }
    // Take back the last quads added (culled after writing).
    void DropLast();

    // Return the camera-space depth of a world point.
    float Depth(const Vector3& worldPosition) const {
        return forward_.x * worldPosition.x + forward_.y * worldPosition.y +
               forward_.z * worldPosition.z + offset_;
    }
    // Add quads drawn at depth; return room for 4 vertices per quad (corners in the order
    // bottom left, top left, top right, bottom right).
    // Inline: every sprite of a frame comes through here.
    Vertex* AddQuads(const Renderer& renderer, const Material* material, const Texture* texture,
                     float depth, int quads) {
        const auto first = static_cast<std::uint32_t>(vertexCount_);
        if (itemCount_ == items_.size()) GrowItems();
        items_[itemCount_] = {material, texture, nullptr, first, static_cast<std::uint32_t>(quads),
                              0};
        AddKey(renderer, depth);
        // The stores only grow; their slots are written here or by the caller, so nothing is
        // cleared.
        vertexCount_ += static_cast<std::size_t>(quads) * 4;
        if (vertexCount_ > vertices_.size()) GrowVertices();
        return vertices_.data() + first;
    }
    // Add a mesh drawn at depth with its own transform.
    void AddMesh(const Renderer& renderer, const Material* material, const Texture* texture,
                 float depth, const Mesh& mesh, const Matrix4x4& objectToWorld);

    // Sort and send everything to the device.
    void Submit(GraphicsDevice& device);

    std::size_t itemCount() const noexcept { return itemCount_; }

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
    // Key the item just stored at itemCount_ and count it.
    void AddKey(const Renderer& renderer, float depth) {
        // Higher sorting orders later; then farther (larger depth) first; then creation order,
        // and arrival order among one renderer's items.
        const auto order = static_cast<std::uint32_t>(renderer.sortingOrder()) ^ 0x80000000u;
        const std::uint32_t nearFirst = ~OrderedBits(depth);
        const auto item = static_cast<std::uint32_t>(itemCount_);
        const auto creation = static_cast<std::uint64_t>(renderer.GetInstanceID());
        keys_[itemCount_] = {(static_cast<std::uint64_t>(order) << 32) | nearFirst,
                             (creation << 24) | (item & 0xffffffu), item};
        ++itemCount_;
    }
    // Map a float to an unsigned integer of the same order (negative values below positive).
    static std::uint32_t OrderedBits(float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    }
    void GrowVertices();
    // Make room for more items and keys (they grow together).
    void GrowItems();
    bool SeesTurnedBox(const Vector3& lo, const Vector3& hi) const;
    // Return whether the world box from lo to hi meets the view box (axis-aligned views).
    bool MeetsViewBox(const Vector3& lo, const Vector3& hi) const {
        return hi.x >= viewLo_.x && lo.x <= viewHi_.x && hi.y >= viewLo_.y && lo.y <= viewHi_.y &&
               hi.z >= viewLo_.z && lo.z <= viewHi_.z;
    }
    // Put this frame's item indices in draw order into order_.
    void SortItems();
    // Write the quads' indices in draw order, unless last frame's still hold.
    void WriteIndices();

    Vector3 forward_{0.0f, 0.0f, 1.0f};
    float offset_ = 0.0f;
    Matrix4x4 view_ = Matrix4x4::identity;
    float halfWidth_ = 0.0f;
    float halfHeight_ = 0.0f;
    float near_ = 0.0f;
    float far_ = 0.0f;
    // A view that only scales and moves its axes sees exactly a world box: culling compares
    // boxes instead of turning each one into camera space.
    bool axisAligned_ = false;
    Vector3 viewLo_{};
    Vector3 viewHi_{};
    // The first itemCount_ items and keys are this frame's.
    std::vector<Item> items_;
    std::vector<Key> keys_;
    std::size_t itemCount_ = 0;
    std::vector<Key> sorted_;
    std::vector<std::uint32_t> order_;  // item indices in draw order (last frame's at the start)
    // Where each item's quads were last written into indices_ (first vertex, quad count);
    // equal layouts in an equal order make equal indices.
    std::vector<std::uint64_t> indexedLayout_;
    bool indicesValid_ = false;
    std::vector<Matrix4x4> matrices_;
    std::vector<Vertex> vertices_;  // the first vertexCount_ are this frame's
    std::size_t vertexCount_ = 0;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
