// Reads any bytes as a font file through the engine's font loader: the first byte chooses the
// size (8 to 71 pixels) the characters are rendered at. A refused file gives null and a reason;
// a font that loads renders its characters in every style into its atlas, each glyph inside the
// atlas and its metrics matching its rectangle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/resource/Resources.h"
#include "engine/text/Font.h"
#include "fuzz/FuzzTree.h"

using engine::CharacterInfo;
using engine::Font;
using engine::FontStyle;
using orvo::fuzz::FuzzTree;

namespace {

// Letters, a ligature pair, accents, Cyrillic, CJK, an emoji, the replacement character and a
// byte that is no UTF-8.
constexpr char kText[] =
    "AVWay.fi 1\xc3\xa9\xc3\x9f\xd0\x96\xe6\x97\xa5\xf0\x9f\x98\x80\xef\xbf\xbd\xff";
constexpr char32_t kCharacters[] = {U'A',      U'V',      U'W',      U'a',      U'y',
                                    U'.',      U'f',      U'i',      U' ',      U'1',
                                    U'\u00e9', U'\u00df', U'\u0416', U'\u65e5', U'\U0001F600'};

bool InUnit(float value) {
    return value >= 0.0f && value <= 1.0f;
}

void CheckGlyph(const CharacterInfo& info) {
    if (info.glyphWidth < 0 || info.glyphHeight < 0) FuzzTree::Fail("a glyph of negative size");
    if (info.maxX - info.minX != info.glyphWidth || info.maxY - info.minY != info.glyphHeight)
        FuzzTree::Fail("a glyph whose bounds do not match its size");
    for (const auto& corner :
         {info.uvBottomLeft, info.uvBottomRight, info.uvTopLeft, info.uvTopRight}) {
        if (!InUnit(corner.x) || !InUnit(corner.y)) FuzzTree::Fail("a glyph outside the atlas");
    }
    if (info.uvTopLeft.y > info.uvBottomLeft.y || info.uvTopLeft.x > info.uvTopRight.x)
        FuzzTree::Fail("a glyph turned over in the atlas");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int pixels = 8 + data[0] % 64;
    std::string error;
    const auto font =
        Font::FromMemory(std::vector<std::uint8_t>(data + 1, data + size), "fuzz", pixels, &error);
    if (font == nullptr) {
        if (error.empty()) FuzzTree::Fail("a font refused without a reason");
        return 0;
    }
    if (font->lineHeight() < 0) FuzzTree::Fail("a negative line height");
    for (const FontStyle style :
         {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
        font->RequestCharactersInTexture(kText, 0, style);
        for (const char32_t character : kCharacters) {
            CharacterInfo info;
            if (font->GetCharacterInfo(character, info, 0, style)) CheckGlyph(info);
            static_cast<void>(font->GetKerning(U'A', character));
        }
    }
    const engine::GlyphAtlas& atlas = font->atlas();
    if (atlas.width() > Font::kMaxAtlasSize || atlas.height() > Font::kMaxAtlasSize)
        FuzzTree::Fail("an atlas past its cap");
    const auto& texture = font->texture();
    if (texture->width() != atlas.width() || texture->height() != atlas.height())
        FuzzTree::Fail("the font's texture is not its atlas");
    // The font's material holds the sprite shader from the resource cache.
    static_cast<void>(font->material());
    engine::Resources::ClearCache();
    return 0;
}
