/*
 * Holds a layered grid of sprite ids and turns it into child objects with meshes, one per chunk
 * and layer that has something to draw. Resize, SetTile, ClearTiles and SetCollection change just
 * the stored data, so Build has to run afterwards for a change to show. Build matches chunks to
 * the objects of the last build by name, refills those it finds, creates the rest and destroys
 * what no chunk claimed.
 */
#include "engine/sprite/TileMap.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quad.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Layers sit this far apart along z, the higher one nearer the camera.
constexpr float kLayerSpacing = 0.01f;

}  // namespace

// A refused size throws before anything changes. Width and height may be 0, but there is at least
// one layer.
void TileMap::Resize(int width, int height, int layers) {
    if (width < 0 || height < 0 || layers < 1 ||
        static_cast<std::int64_t>(width) * height * layers > kMaxTiles) {
        throw ArgumentOutOfRangeException("TileMap '" + gameObject().name() + "': size " +
                                          std::to_string(width) + "x" + std::to_string(height) +
                                          "x" + std::to_string(layers) + " is not allowed");
    }
    // New cells start at -1, which means empty. Going from 4x3 to 6x2 keeps rows 0 and 1 of the
    // old four columns and leaves the two added columns empty.
    std::vector<std::int32_t> tiles(static_cast<std::size_t>(width) * height * layers, -1);
    for (int l = 0; l < std::min(layers, layers_); ++l) {
        for (int y = 0; y < std::min(height, height_); ++y) {
            for (int x = 0; x < std::min(width, width_); ++x)
                tiles[(static_cast<std::size_t>(l) * height + y) * width + x] =
                    tiles_[Index(x, y, l)];
        }
    }
    // Set after the copy, because Index above reads the old size.
    width_ = width;
    height_ = height;
    layers_ = layers;
    tiles_ = std::move(tiles);
}

void TileMap::SetCollection(std::shared_ptr<SpriteCollection> collection) {
    collection_ = std::move(collection);
}

std::size_t TileMap::Index(int x, int y, int layer) const {
    if (x < 0 || y < 0 || layer < 0 || x >= width_ || y >= height_ || layer >= layers_) {
        throw IndexOutOfRangeException("TileMap '" + gameObject().name() + "': tile (" +
                                       std::to_string(x) + ", " + std::to_string(y) + ", layer " +
                                       std::to_string(layer) + ") is outside " +
                                       std::to_string(width_) + "x" + std::to_string(height_));
    }
    // Layer by layer, then row by row: in a 10x5 map, tile (3, 2) of layer 1 is at (1 * 5 + 2) *
    // 10 + 3 = 73.
    return (static_cast<std::size_t>(layer) * height_ + y) * width_ + x;
}

// Negative ids are all stored as -1. Ids are not checked against the collection here; BuildChunk
// skips those it lacks.
void TileMap::SetTile(int x, int y, int layer, int spriteId) {
    tiles_[Index(x, y, layer)] = spriteId < 0 ? -1 : spriteId;
}

int TileMap::GetTile(int x, int y, int layer) const {
    return tiles_[Index(x, y, layer)];
}

void TileMap::ClearTiles() {
    std::fill(tiles_.begin(), tiles_.end(), -1);
}

std::vector<GameObject*> TileMap::chunkObjects() const {
    std::vector<GameObject*> objects;
    for (const Handle<GameObject>& chunk : chunks_) {
        // A chunk object destroyed elsewhere leaves a handle that gives null.
        if (GameObject* object = chunk.Get()) objects.push_back(object);
    }
    return objects;
}

void TileMap::Build() {
    // BuildChunk moves each object it reuses from chunks_ to this list, so what remains in chunks_
    // is unused.
    std::vector<Handle<GameObject>> kept;
    for (int layer = 0; layer < layers_; ++layer) {
        for (int cy = 0; cy < height_; cy += kChunkTiles) {
            for (int cx = 0; cx < width_; cx += kChunkTiles)
                BuildChunk(cx, cy, layer, kept);
        }
    }
    // Chunks left over from a larger map go; the ones reused were taken out of the list.
    for (const Handle<GameObject>& chunk : chunks_) {
        if (GameObject* object = chunk.Get()) Object::Destroy(object);
    }
    chunks_ = std::move(kept);
}

// Here cx and cy are the tile coordinates of the chunk's corner, not chunk numbers.
void TileMap::BuildChunk(int cx, int cy, int layer, std::vector<Handle<GameObject>>& kept) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> triangles;
    const int xEnd = std::min(cx + kChunkTiles, width_);
    const int yEnd = std::min(cy + kChunkTiles, height_);
    // Depth goes into the vertices: layer 2 lies at z = -0.02.
    const float z = -kLayerSpacing * static_cast<float>(layer);
    for (int y = cy; y < yEnd; ++y) {
        for (int x = cx; x < xEnd; ++x) {
            const int id = tiles_[Index(x, y, layer)];
            if (id < 0 || !collection_ || !collection_->IsValidSpriteId(id)) continue;
            const SpriteDefinition& sprite = collection_->definition(id);
            const Vector2 size = sprite.pixelSize * SpriteCollection::kUnitsPerPixel;
            // Measured from the chunk's corner to the middle of the tile, where the sprite's pivot
            // goes: with tiles of 58 units the fourth is at 3.5 * 58 = 203.
            const float px = (static_cast<float>(x - cx) + 0.5f) * tileSize_.x;
            const float py = (static_cast<float>(y - cy) + 0.5f) * tileSize_.y;
            const Rect local{px - sprite.pivot.x * size.x, py - sprite.pivot.y * size.y, size.x,
                             size.y};
            const auto first = static_cast<std::uint32_t>(vertices.size());
            vertices.resize(vertices.size() + 4);
            WriteQuad(vertices.data() + first, Matrix4x4::identity, local, sprite.uv,
                      Color32{255, 255, 255, 255}, z);
            // The two triangles share the edge from the first corner to the third; the second tile
            // drawn uses vertices 4 to 7.
            triangles.insert(triangles.end(),
                             {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    // Leaving before an object is claimed makes Build destroy the one an emptied chunk had.
    if (vertices.empty()) return;

    // Reuse the chunk object of the same place when the map is built again.
    const std::string name = "Chunk " + std::to_string(cx / kChunkTiles) + " " +
                             std::to_string(cy / kChunkTiles) + " " + std::to_string(layer);
    GameObject* object = nullptr;
    for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
        GameObject* candidate = it->Get();
        if (candidate != nullptr && candidate->name() == name) {
            object = candidate;
            // Taken out so that Build does not destroy it. The loop must end here, as erase
            // invalidates the iterator.
            chunks_.erase(it);
            break;
        }
    }
    if (object == nullptr) {
        object = GameObject::Create(name);
        object->transform().SetParent(&transform(), false);
        // The game object's layer, unrelated to the tile layer.
        object->SetLayer(gameObject().layer());
        object->AddComponent<MeshFilter>();
        auto* renderer = object->AddComponent<MeshRenderer>();
        if (collection_) renderer->SetSharedMaterial(collection_->material());
    }
    // Set on each build, for reused objects too, since tileSize_ may differ from the last one.
    object->transform().SetLocalPosition(
        {static_cast<float>(cx) * tileSize_.x, static_cast<float>(cy) * tileSize_.y, 0.0f});
    auto* filter = object->GetComponent<MeshFilter>();
    auto mesh = filter->sharedMesh() ? filter->sharedMesh() : std::make_shared<Mesh>(name);
    // The buffers are moved away and must not be read after this; a reused chunk gets new geometry
    // in its old mesh.
    mesh->SetGeometry(std::move(vertices), std::move(triangles));
    filter->SetSharedMesh(mesh);
    kept.emplace_back(object);
}

}  // namespace engine
