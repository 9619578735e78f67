#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Utf8.h"

namespace engine {
namespace {

constexpr int kFirstAtlasSize = 256;
constexpr int kMaxAtlasSize = 4096;
// Blank texels around each glyph, so bilinear sampling never reaches a neighbour.
constexpr int kGlyphPadding = 1;
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

FT_Library Library() {
    // One library for the process; FreeType faces of all fonts come from it.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) throw EngineException("FreeType cannot start");
        return made;
    }();
    return library;
}

bool ValidFontName(std::string_view name) {
    return !name.empty() && name.size() < 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
}

}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    int pixelSize = 0;  // the size last set on the face
    ~Face() {
        if (face != nullptr) FT_Done_Face(face);
    }
};

Event<Font*>& Font::textureRebuilt() {
    static Event<Font*> event;
    return event;
}

std::shared_ptr<Font> Font::Load(std::string_view name) {
    static std::unordered_map<std::string, std::weak_ptr<Font>> loaded;
    if (!ValidFontName(name)) {
        Debug::LogError("Font name '" + std::string(name.substr(0, 64)) + "' is not valid");
        return nullptr;
    }
    const std::string key(name);
    if (auto font = loaded[key].lock()) return font;
    try {
        auto font = std::make_shared<Font>(key, kFontFolder + key + ".ttf");
        loaded[key] = font;
        return font;
    } catch (const Exception& error) {
        Debug::LogError(error.what());
        return nullptr;
    }
}

Font::Font(std::string name, const std::string& filePath, int fontSize)
    : Object(std::move(name)), face_(std::make_unique<Face>()), fontSize_(CheckSize(fontSize)) {
    if (FT_New_Face(Library(), filePath.c_str(), 0, &face_->face) != 0)
        throw EngineException("Font '" + this->name() + "': FreeType cannot read '" + filePath +
                              "'");
    texture_ =
        std::make_shared<Texture2D>(this->name() + " atlas", kFirstAtlasSize, kFirstAtlasSize);
    if (auto shader = Shader::Find("Sprites/Default")) {
        material_ = std::make_shared<Material>(std::move(shader), this->name());
        material_->SetMainTexture(texture_);
    }
}

Font::~Font() = default;

int Font::CheckSize(int size) const {
    if (size == 0) return fontSize_;
    if (size < kMinSize || size > kMaxSize)
        throw ArgumentOutOfRangeException("Font '" + name() + "': size " + std::to_string(size) +
                                          " is outside 1..512");
    return size;
}

void Font::SetPixelSize(int size) const {
    // Setting a size makes FreeType scale the face's metrics; layout asks for one size many
    // times in a row.
    if (size == face_->pixelSize) return;
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(size));
    face_->pixelSize = size;
}

int Font::Ascent(int size) const {
    SetPixelSize(CheckSize(size));
    return static_cast<int>(face_->face->size->metrics.ascender >> 6);
}

int Font::LineHeight(int size) const {
    SetPixelSize(CheckSize(size));
    return static_cast<int>(face_->face->size->metrics.height >> 6);
}

bool Font::Place(Glyph& glyph) {
    const int size = glyph.info.size;
    SetPixelSize(size);
    if (FT_Load_Char(face_->face, glyph.info.index, FT_LOAD_RENDER) != 0) {
        // A face without the character still renders its missing-glyph box; a load failure
        // leaves an empty glyph that only advances.
        glyph.info.advance = size / 2;
        return true;
    }
    const FT_GlyphSlot slot = face_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    glyph.info.advance = static_cast<int>(slot->advance.x >> 6);
    glyph.info.minX = slot->bitmap_left;
    glyph.info.maxX = slot->bitmap_left + w;
    glyph.info.maxY = slot->bitmap_top;
    glyph.info.minY = slot->bitmap_top - h;

    const int atlas = texture_->width();
    if (shelfX_ + w + kGlyphPadding > atlas) {
        shelfX_ = kGlyphPadding;
        shelfY_ += shelfHeight_ + kGlyphPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kGlyphPadding > atlas) return false;
    glyph.x = shelfX_;
    glyph.y = shelfY_;
    shelfX_ += w + kGlyphPadding;
    shelfHeight_ = std::max(shelfHeight_, h);

    // Bitmap rows run top down; the atlas keeps the bottom row first.
    std::span<Color32> pixels = texture_->mutablePixels();
    for (int row = 0; row < h; ++row) {
        const unsigned char* source =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        const int ay = glyph.y + (h - 1 - row);
        for (int col = 0; col < w; ++col)
            pixels[static_cast<std::size_t>(ay) * atlas + glyph.x + col] =
                Color32{255, 255, 255, source[col]};
    }
    texture_->Apply();
    const auto a = static_cast<float>(atlas);
    glyph.info.uvBottomLeft = {static_cast<float>(glyph.x) / a, static_cast<float>(glyph.y) / a};
    glyph.info.uvTopRight = {static_cast<float>(glyph.x + w) / a,
                             static_cast<float>(glyph.y + h) / a};
    return true;
}

void Font::Grow() {
    const int size = texture_->width() * 2;
    // The same texture object grows: draws already queued this frame keep a valid texture.
    texture_->Reinitialize(size, size);
    shelfX_ = kGlyphPadding;
    shelfY_ = kGlyphPadding;
    shelfHeight_ = 0;
    for (auto& [key, glyph] : glyphs_)
        Place(glyph);
}

void Font::RequestCharactersInTexture(std::string_view text, int size) {
    size = CheckSize(size);
    bool grew = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t character = Utf8::Decode(text, pos);
        const Key key{character, size};
        if (glyphs_.count(key) != 0) continue;
        Glyph glyph;
        glyph.info.index = character;
        glyph.info.size = size;
        while (!Place(glyph)) {
            if (texture_->width() >= kMaxAtlasSize) {
                Debug::LogError("Font '" + name() + "': the glyph atlas is full at 4096x4096");
                return;
            }
            Grow();
            grew = true;
        }
        glyphs_.emplace(key, glyph);
    }
    if (grew) textureRebuilt().Invoke(this);
}

bool Font::GetCharacterInfo(char32_t character, CharacterInfo& info, int size) const {
    const auto found = glyphs_.find({character, CheckSize(size)});
    if (found == glyphs_.end()) return false;
    info = found->second.info;
    return true;
}

int Font::GetKerning(char32_t left, char32_t right, int size) const {
    if (!FT_HAS_KERNING(face_->face)) return 0;
    SetPixelSize(CheckSize(size));
    FT_Vector delta{};
    const FT_UInt a = FT_Get_Char_Index(face_->face, left);
    const FT_UInt b = FT_Get_Char_Index(face_->face, right);
    if (FT_Get_Kerning(face_->face, a, b, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return static_cast<int>(delta.x >> 6);
}

}  // namespace engine
