#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/util/Event.h"

namespace engine {

class Material;
class Texture2D;

// Where a glyph sits in the font's atlas and how it is placed on the baseline (pixels, y up).
struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    int advance = 0;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    Vector2 uvBottomLeft;
    Vector2 uvTopRight;

    // The other two corners; glyphs are stored upright, never flipped or turned.
    Vector2 uvTopLeft() const { return {uvBottomLeft.x, uvTopRight.y}; }
    Vector2 uvBottomRight() const { return {uvTopRight.x, uvBottomLeft.y}; }
    int glyphWidth() const { return maxX - minX; }
    int glyphHeight() const { return maxY - minY; }
};

// A FreeType face with one glyph atlas for every size requested: glyphs are rasterized on
// request into the atlas (white, coverage in alpha). When the atlas is full it doubles and every
// glyph is placed again, so their texture coordinates change: `textureRebuilt` tells the meshes
// built from them to rebuild.
class Font : public Object {
  public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 512;

    // Return the font of a name: a Debian font file (/usr/share/fonts/truetype/dejavu/<name>.ttf
    // for the DejaVu family) kept for the run; null and a logged error when it cannot be read.
    static std::shared_ptr<Font> Load(std::string_view name);
    // Open a font file; raises EngineException when FreeType cannot read it.
    Font(std::string name, const std::string& filePath, int fontSize = 32);
    ~Font() override;

    // Raised with the font whose atlas was made again.
    static Event<Font*>& textureRebuilt();

    // The size the font's own metrics are given for.
    int fontSize() const noexcept { return fontSize_; }
    // Pixels from the baseline to the top of the tallest glyph, at fontSize (or at size).
    int ascent() const { return Ascent(fontSize_); }
    int Ascent(int size) const;
    // Pixels from one baseline to the next, at fontSize (or at size).
    int lineHeight() const { return LineHeight(fontSize_); }
    int LineHeight(int size) const;

    // Put the glyphs of the UTF-8 text at a size (0: fontSize) into the atlas.
    void RequestCharactersInTexture(std::string_view text, int size = 0);
    // Fill info for a glyph already requested; false when it is not in the atlas.
    bool GetCharacterInfo(char32_t character, CharacterInfo& info, int size = 0) const;
    // Return the horizontal kerning between two characters in pixels at a size (0: fontSize).
    int GetKerning(char32_t left, char32_t right, int size = 0) const;

    const std::shared_ptr<Texture2D>& texture() const noexcept { return texture_; }
    // The material text of this font draws with (its atlas as the main texture).
    const std::shared_ptr<Material>& material() const noexcept { return material_; }

  private:
    struct Glyph {
        CharacterInfo info;
        int x = 0;  // place in the atlas, bottom left
        int y = 0;
    };
    using Key = std::pair<char32_t, int>;

    int CheckSize(int size) const;
    void SetPixelSize(int size) const;
    // Rasterize into the atlas at the packer's cursor; false when the atlas is full.
    bool Place(Glyph& glyph);
    void Grow();

    struct Face;
    std::unique_ptr<Face> face_;
    int fontSize_;
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<Material> material_;
    std::map<Key, Glyph> glyphs_;
    int shelfX_ = 1;
    int shelfY_ = 1;
    int shelfHeight_ = 0;
};

}  // namespace engine
