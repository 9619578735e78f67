#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

class Material;
class Texture2D;

// One sprite of a collection: where it sits in the atlas and how it is placed.
struct SpriteDefinition {
    std::string name;
    // The region in texture coordinates (0..1, origin bottom left).
    Rect uv;
    // The size in atlas pixels.
    Vector2 pixelSize;
    // The point that sits at the object's origin, as a fraction of the size from bottom left.
    Vector2 pivot{0.5f, 0.5f};
    // Slice borders in pixels: left, right, top, bottom (x, y, z, w).
    Vector4 borders;
};

// An atlas texture and the index of the sprites in it, made by the atlas tool from a folder
// of SVGs (assets/sprites/<name>/, built to sprites/<name>.atlas and sprites/<name>.atlas.png
// in the generated assets). 140 atlas pixels make 58 world units, one tile.
class SpriteCollection : public Object {
  public:
    static constexpr float kPixelsPerTile = 140.0f;
    static constexpr float kUnitsPerTile = 58.0f;
    static constexpr float kUnitsPerPixel = kUnitsPerTile / kPixelsPerTile;

    SpriteCollection(std::string name, std::shared_ptr<Texture2D> texture,
                     std::vector<SpriteDefinition> sprites);
    ~SpriteCollection() override;

    // Return the collection named (resource "sprites/<name>"), or null with a logged error.
    static std::shared_ptr<SpriteCollection> Load(std::string_view name);
    // Read an index file and the atlas it names; null and a logged error naming the file when
    // it is malformed.
    static std::shared_ptr<SpriteCollection> ReadIndex(const std::string& filePath,
                                                       const std::string& name);

    // Return the id of the sprite of that name, or defaultValue when there is none.
    int GetSpriteIdByName(std::string_view name, int defaultValue = 0) const;
    // Return whether the id names a sprite.
    bool IsValidSpriteId(int id) const noexcept {
        return id >= 0 && static_cast<std::size_t>(id) < sprites_.size();
    }
    // Return the sprite of the id; an invalid id raises IndexOutOfRangeException.
    const SpriteDefinition& definition(int id) const;
    int spriteCount() const noexcept { return static_cast<int>(sprites_.size()); }
    const std::shared_ptr<Texture2D>& texture() const noexcept { return texture_; }
    // The material the collection's sprites draw with (the atlas as its main texture).
    const std::shared_ptr<Material>& material() const noexcept { return material_; }

  private:
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<Material> material_;
    std::vector<SpriteDefinition> sprites_;
    std::unordered_map<std::string, int> ids_;
};

}  // namespace engine
