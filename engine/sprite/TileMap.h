#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;
class Material;
class SpriteCollection;

// A grid of sprite ids in layers, drawn as static meshes: Build turns the tiles into one mesh
// per chunk of 32 x 32 tiles and layer, on child objects with a MeshRenderer each (so callers
// can give the map's renderers a material). Tile (x, y) has its pivot at the tile's centre,
// (x + 0.5, y + 0.5) tile sizes from the map's origin; higher layers draw in front.
class TileMap : public MonoBehaviour {
  public:
    static constexpr int kChunkTiles = 32;
    // A bound on the tiles of a map (width x height x layers), a guard against sizes from data.
    static constexpr std::int64_t kMaxTiles = 16 * 1024 * 1024;

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int layerCount() const noexcept { return layers_; }
    // Resize the map; tiles inside both sizes are kept. Sizes below 0 or beyond the bound raise
    // ArgumentOutOfRangeException.
    void SetWidth(int width) { Resize(width, height_, layers_); }
    void SetHeight(int height) { Resize(width_, height, layers_); }
    void SetLayerCount(int layers) { Resize(width_, height_, layers); }
    void Resize(int width, int height, int layers);

    const std::shared_ptr<SpriteCollection>& collection() const noexcept { return collection_; }
    void SetCollection(std::shared_ptr<SpriteCollection> collection);
    // World units per tile (58 x 58 by default, one level tile).
    Vector2 tileSize() const noexcept { return tileSize_; }
    void SetTileSize(Vector2 size) { tileSize_ = size; }

    // Set the sprite id of a tile (-1 empties it); outside the map raises
    // IndexOutOfRangeException.
    void SetTile(int x, int y, int layer, int spriteId);
    // Return the sprite id of a tile, -1 when empty.
    int GetTile(int x, int y, int layer) const;
    void ClearTiles();
    // Make the chunk meshes from the tiles; chunks without tiles get no object.
    void Build();
    // Return the chunk objects made by the last build.
    std::vector<GameObject*> chunkObjects() const;

  private:
    std::size_t Index(int x, int y, int layer) const;
    void BuildChunk(int cx, int cy, int layer, std::vector<Handle<GameObject>>& kept);

    int width_ = 0;
    int height_ = 0;
    int layers_ = 1;
    Vector2 tileSize_{58.0f, 58.0f};
    std::shared_ptr<SpriteCollection> collection_;
    std::vector<std::int32_t> tiles_;
    std::vector<Handle<GameObject>> chunks_;
};

}  // namespace engine
