#include "engine/render/DrawQueue.h"

#include <algorithm>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"

namespace engine {

void DrawQueue::Reset(const Vector3& forward, float offset) {
    forward_ = forward;
    offset_ = offset;
    items_.clear();
    vertices_.clear();
}

Vertex* DrawQueue::AddQuads(const Renderer& renderer, const Material* material,
                            const Texture* texture, float depth, int quads) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    items_.push_back({renderer.sortingOrder(), depth, renderer.GetInstanceID(),
                      static_cast<std::uint32_t>(items_.size()), material, texture, nullptr, first,
                      static_cast<std::uint32_t>(quads), Matrix4x4::identity});
    vertices_.resize(vertices_.size() + static_cast<std::size_t>(quads) * 4);
    return vertices_.data() + first;
}

void DrawQueue::AddMesh(const Renderer& renderer, const Material* material, const Texture* texture,
                        float depth, const Mesh& mesh, const Matrix4x4& objectToWorld) {
    items_.push_back({renderer.sortingOrder(), depth, renderer.GetInstanceID(),
                      static_cast<std::uint32_t>(items_.size()), material, texture, &mesh, 0, 0,
                      objectToWorld});
}

void DrawQueue::Submit(GraphicsDevice& device) {
    order_.resize(items_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Item& x = items_[a];
        const Item& y = items_[b];
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        // Farther first, so nearer draws over it.
        if (x.depth != y.depth) return x.depth > y.depth;
        if (x.creation != y.creation) return x.creation < y.creation;
        return x.sequence < y.sequence;
    });

    // Indices in draw order: each run of quads with one material and texture is one range.
    indices_.clear();
    indices_.reserve(vertices_.size() / 4 * 6);
    for (const std::uint32_t i : order_) {
        const Item& item = items_[i];
        for (std::uint32_t q = 0; q < item.quadCount; ++q) {
            const std::uint32_t v = item.firstVertex + q * 4;
            indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
    }
    if (!vertices_.empty()) device.SetFrameGeometry(vertices_, indices_);

    DrawCall run;
    std::uint32_t cursor = 0;
    auto flush = [&] {
        if (run.indexCount > 0) device.Draw(run);
        run = DrawCall{};
    };
    for (const std::uint32_t i : order_) {
        const Item& item = items_[i];
        if (item.mesh != nullptr) {
            flush();
            DrawCall call;
            call.material = item.material;
            call.texture = item.texture;
            call.mesh = item.mesh;
            call.objectToWorld = item.objectToWorld;
            device.Draw(call);
            continue;
        }
        const std::uint32_t count = item.quadCount * 6;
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
