/*
 * Gathers one camera's quads and meshes, sorts them by key and sends them to the device in as few
 * draws as their order allows. Reset must come first, as it sets the view that culling and Depth
 * use; renderers then add items, and Submit sorts, writes indices and draws. Items, keys and
 * vertices sit in stores that are reused from frame to frame, with itemCount_ and vertexCount_
 * marking the part in use. The order and indices of the last Submit are also kept, and are rebuilt
 * only when the new items no longer fit them.
 */
#include "engine/render/DrawQueue.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"

namespace engine {
void DrawQueue::Reset(const Matrix4x4& view, float halfWidth, float halfHeight, float nearPlane,
                      float farPlane) {
    view_ = view;
    // The view matrix's third row gives camera z, so Depth needs one dot product and not a whole
    // matrix multiplication.
    forward_ = {view(2, 0), view(2, 1), view(2, 2)};
    offset_ = view(2, 3);
    halfWidth_ = halfWidth;
    halfHeight_ = halfHeight;
    near_ = nearPlane;
    far_ = farPlane;
    const auto& m = view.m;
    // The matrix is stored by columns: 0, 5 and 10 are the scales and the other six are the
    // turning terms. The scales must not be zero because the ranges below divide by them.
    axisAligned_ = m[1] == 0.0f && m[2] == 0.0f && m[4] == 0.0f && m[6] == 0.0f && m[8] == 0.0f &&
                   m[9] == 0.0f && m[0] != 0.0f && m[5] != 0.0f && m[10] != 0.0f;
    if (axisAligned_) {
        // Camera x = m[0] * world x + m[12], and so on: the view's ranges back in world space.
        auto range = [](float scale, float shift, float low, float high, float& lo, float& hi) {
            // A camera at x = 10 with half width 8 has scale 1 and shift -10, giving 2 to 18. A
            // negative scale swaps the two ends, hence the min and max.
            const float a = (low - shift) / scale;
            const float b = (high - shift) / scale;
            lo = std::min(a, b);
            hi = std::max(a, b);
        };
        range(m[0], m[12], -halfWidth, halfWidth, viewLo_.x, viewHi_.x);
        range(m[5], m[13], -halfHeight, halfHeight, viewLo_.y, viewHi_.y);
        range(m[10], m[14], nearPlane, farPlane, viewLo_.z, viewHi_.z);
    }
    // Only the counts go back to zero. order_, indexedLayout_ and indices_ stay, since SortItems
    // and WriteIndices compare the new frame with them.
    itemCount_ = 0;
    vertexCount_ = 0;
    matrices_.clear();
}

bool DrawQueue::Sees(const Bounds& box) const {
    if (axisAligned_) return MeetsViewBox(box.min(), box.max());
    // The box's centre into camera space, its extents through the absolute rotation.
    const Vector3 c = view_.MultiplyPoint3x4(box.center);
    const Vector3 e = box.extents;
    const auto& m = view_.m;
    // Absolute values give the half size of the camera-space box around the turned one: extents of
    // 1 by 1 turned by 45 degrees reach about 1.41 each way.
    const float ex = std::abs(m[0]) * e.x + std::abs(m[4]) * e.y + std::abs(m[8]) * e.z;
    const float ey = std::abs(m[1]) * e.x + std::abs(m[5]) * e.y + std::abs(m[9]) * e.z;
    const float ez = std::abs(m[2]) * e.x + std::abs(m[6]) * e.y + std::abs(m[10]) * e.z;
    return c.x + ex >= -halfWidth_ && c.x - ex <= halfWidth_ && c.y + ey >= -halfHeight_ &&
           c.y - ey <= halfHeight_ && c.z + ez >= near_ && c.z - ez <= far_;
}

bool DrawQueue::Sees(const Vertex* vertices, int count) const {
    if (count <= 0) return false;
    Vector3 lo{vertices[0].x, vertices[0].y, vertices[0].z};
    Vector3 hi = lo;
    for (int i = 1; i < count; ++i) {
        const Vertex& v = vertices[i];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return SeesBox(lo, hi);
}

bool DrawQueue::SeesTurnedBox(const Vector3& lo, const Vector3& hi) const {
    Bounds box;
    box.SetMinMax(lo, hi);
    return Sees(box);
}

// keys_ is indexed like items_, so both must have the same size. Doubling from 64 keeps
// reallocations rare.
void DrawQueue::GrowItems() {
    const std::size_t size = std::max<std::size_t>(64, items_.size() * 2);
    items_.resize(size);
    keys_.resize(size);
}

void DrawQueue::GrowVertices() {
    // vertexCount_ already includes the new quads, so the maximum covers a request larger than
    // doubling would. Resizing can move the store, which makes pointers from earlier AddQuads
    // calls invalid.
    vertices_.resize(std::max(vertexCount_, vertices_.size() * 2));
}

void DrawQueue::DropLast() {
    if (itemCount_ == 0) return;
    --itemCount_;
    // The item's first vertex is the vertex count from before it was added, so its room is free
    // again. This holds for quads only, as mesh items store 0 there.
    vertexCount_ = items_[itemCount_].firstVertex;
}

void DrawQueue::AddMesh(const Renderer& renderer, const Material* material, const Texture* texture,
                        float depth, const Mesh& mesh, const Matrix4x4& objectToWorld) {
    // The matrix goes in first because the item records its index as size - 1. With a quad count
    // of 0, a mesh takes no part in the index buffer.
    matrices_.push_back(objectToWorld);
    if (itemCount_ == items_.size()) GrowItems();
    items_[itemCount_] = {material, texture, &mesh,
                          0,        0,       static_cast<std::uint32_t>(matrices_.size() - 1)};
    AddKey(renderer, depth);
}

void DrawQueue::SortItems() {
    // Renderers arrive in the same order frame after frame: last frame's order, applied to
    // this frame's keys, is usually still sorted, and checking that is one pass, not a sort.
    const std::size_t count = itemCount_;
    // With equal counts, order_ is still a permutation of this frame's items, so each lookup in
    // keys_ is in range.
    bool reused = order_.size() == count;
    for (std::size_t i = 1; reused && i < count; ++i)
        reused = !(keys_[order_[i]] < keys_[order_[i - 1]]);
    if (reused) return;
    // A copy is sorted because keys_ must stay in item order for the lookups through order_.
    sorted_.assign(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(count));
    std::sort(sorted_.begin(), sorted_.end());
    order_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        order_[i] = sorted_[i].item;
    indicesValid_ = false;
}

void DrawQueue::WriteIndices() {
    // The same items at the same vertices in the same order give last frame's indices again;
    // comparing the layout reads far less than writing six indices a quad.
    const std::size_t count = itemCount_;
    if (indexedLayout_.size() != count) {
        indexedLayout_.resize(count);
        indicesValid_ = false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Item& item = items_[i];
        const std::uint64_t layout =
            item.mesh != nullptr
                ? ~std::uint64_t{0}
                : (static_cast<std::uint64_t>(item.firstVertex) << 32) | item.quadCount;
        // The loop goes on after a difference so that the whole layout is up to date for the next
        // frame's comparison.
        if (indexedLayout_[i] != layout) {
            indexedLayout_[i] = layout;
            indicesValid_ = false;
        }
    }
    if (indicesValid_ && indices_.size() == vertexCount_ / 4 * 6) return;

    // Indices in draw order: each run of quads with one material and texture is one range.
    indices_.resize(vertexCount_ / 4 * 6);
    std::uint32_t* index = indices_.data();
    for (const std::uint32_t i : order_) {
        const Item& item = items_[i];
        for (std::uint32_t q = 0; q < item.quadCount; ++q) {
            // Quad q uses four vertices from v as the triangles v, v+1, v+2 and v, v+2, v+3; for v
            // = 4 that is 4, 5, 6 and 4, 6, 7.
            const std::uint32_t v = item.firstVertex + q * 4;
            index[0] = v;
            index[1] = v + 1;
            index[2] = v + 2;
            index[3] = v;
            index[4] = v + 2;
            index[5] = v + 3;
            index += 6;
        }
    }
    indicesValid_ = true;
}

void DrawQueue::Submit(GraphicsDevice& device) {
    SortItems();
    WriteIndices();
    if (vertexCount_ > 0)
        device.SetFrameGeometry(std::span<const Vertex>(vertices_.data(), vertexCount_), indices_);

    DrawCall run;
    // Counts indices in the order WriteIndices wrote them, so it is where the current item's
    // indices begin. Meshes do not move it.
    std::uint32_t cursor = 0;
    auto flush = [&] {
        if (run.indexCount > 0) device.Draw(run);
        run = DrawCall{};
    };
    for (const std::uint32_t i : order_) {
        const Item& item = items_[i];
        if (item.mesh != nullptr) {
            // The quads sorted before the mesh must be drawn before it, so the open run ends here.
            flush();
            DrawCall call;
            call.material = item.material;
            call.texture = item.texture;
            call.mesh = item.mesh;
            call.objectToWorld = matrices_[item.matrix];
            device.Draw(call);
            continue;
        }
        const std::uint32_t count = item.quadCount * 6;
        // Items of 2 and 1 quads with one material and texture, then 1 quad with another, give two
        // draws: 18 indices from 0 and 6 from 18.
        if (run.indexCount > 0 && (run.material != item.material || run.texture != item.texture))
            flush();
        if (run.indexCount == 0) {
            run.material = item.material;
            run.texture = item.texture;
            run.firstIndex = cursor;
        }
        run.indexCount += count;
        cursor += count;
    }
    flush();
}

}  // namespace engine
