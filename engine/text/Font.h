#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/text/CharacterInfo.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/util/Event.h"

namespace engine {

class Material;
class Texture2D;

// A dynamic font: a TrueType or OpenType face that renders characters on request into one
// glyph atlas shared by all its sizes and styles. Metrics are whole pixels. Main thread only.
//
// Fonts are assets: Resources::Load<Font>("fonts/DejaVuSans") gives the system's DejaVu faces
// (fonts/DejaVuSans, -Bold, fonts/DejaVuSansMono, -Bold, fonts/DejaVuSerif, -Bold), and .ttf or
// .otf files under the assets folders load by their resource path, once RegisterLoaders ran.
class Font : public Object {
  public:
    static constexpr int kDefaultFontSize = 16;
    static constexpr int kMaxFontSize = 512;
    // Font files above this are refused: the game's faces are well under a megabyte.
    static constexpr std::size_t kMaxFileBytes = 32u * 1024u * 1024u;
    static constexpr int kMaxAtlasSize = 4096;

    // Load a font file at fontSize (the size its metrics refer to); null, with an error logged
    // that names the file, when it cannot be read or is no usable font.
    static std::shared_ptr<Font> FromFile(const std::string& path, std::string name,
                                          int fontSize = kDefaultFontSize);
    // Make a font from the bytes of a font file; null and the reason in error when unusable.
    static std::shared_ptr<Font> FromMemory(std::vector<std::uint8_t> data, std::string name,
                                            int fontSize = kDefaultFontSize,
                                            std::string* error = nullptr,
                                            int maxAtlasSize = kMaxAtlasSize);
    // Register the font file loaders and the system fonts with Resources (once is enough).
    static void RegisterLoaders();

    ~Font() override;

    // Raised with the font when its atlas grew or was rebuilt: every UV handed out before is
    // stale, and meshes built from them have to be built again.
    static Event<Font&>& textureRebuilt();

    // Metrics at fontSize.
    int fontSize() const noexcept { return fontSize_; }
    int ascent() const noexcept { return ascent_; }
    int lineHeight() const noexcept { return lineHeight_; }

    // Return whether the face has a glyph for the character.
    bool HasCharacter(char32_t character) const;
    // Make sure every character of the UTF-8 text is in the atlas at size (0: fontSize) and
    // style. When the atlas is full at its cap it is rebuilt with this text's characters only
    // (an error is logged when even those do not fit, and the rest are left out).
    void RequestCharactersInTexture(std::string_view text, int size = 0,
                                    FontStyle style = FontStyle::Normal);
    // Fill info for a requested character; false (and info zeroed but for index, size and
    // style) when it was not requested or the face lacks it.
    bool GetCharacterInfo(char32_t character, CharacterInfo& info, int size = 0,
                          FontStyle style = FontStyle::Normal) const;
    // Return the pen adjustment in pixels between two characters at size (0: fontSize).
    int GetKerning(char32_t left, char32_t right, int size = 0) const;

    const GlyphAtlas& atlas() const noexcept { return atlas_; }
    // The atlas as a texture to draw with: white, the coverage in alpha, brought up to date
    // when the atlas changed since the last call. It stays the same object for the font's life,
    // so a draw queued before the atlas grew still refers to a live texture.
    const std::shared_ptr<Texture2D>& texture();
    // The material text of this font draws with, the texture as its main texture (null, logged
    // once, when the sprite shader cannot be found).
    const std::shared_ptr<Material>& material();

  private:
    struct Face;
    struct Glyph {
        GlyphAtlas::Rect rect;
        int advance = 0;
        int left = 0;
        int top = 0;
        bool present = false;
    };

    Font(std::string name, std::unique_ptr<Face> face, int fontSize, int maxAtlasSize);
    int ResolveSize(int size, const char* operation) const;
    // Render one glyph into the atlas; false when the atlas has no room left.
    bool AddGlyph(std::uint64_t key, char32_t character, int size, FontStyle style);
    std::uint32_t GlyphIndex(char32_t character) const;

    std::unique_ptr<Face> face_;
    GlyphAtlas atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    mutable std::unordered_map<char32_t, std::uint32_t> glyphIndices_;
    mutable std::unordered_map<std::uint64_t, int> kerningUnits_;
    std::vector<char32_t> requestScratch_;
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<Material> material_;
    std::uint64_t textureVersion_ = 0;  // the atlas version the texture holds
    bool materialLookedUp_ = false;
    int fontSize_;
    int ascent_ = 0;
    int lineHeight_ = 0;
    int unitsPerEm_ = 1;
};

}  // namespace engine
