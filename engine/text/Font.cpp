/*
 * Turns font file bytes into a FreeType face and renders its characters on demand into one atlas,
 * from which metrics, UVs, a texture and a material are served. RequestCharactersInTexture must
 * come before GetCharacterInfo, which only looks up what AddGlyph stored and never renders. The
 * glyph map and the atlas belong together: stored rectangles mean something only until the atlas
 * is reset, so both are cleared in one step. Texture pixels lag behind the atlas until texture()
 * is called, which compares versions and copies the coverage over.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <freetype/ftsynth.h>

#include <cmath>
#include <optional>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/resource/AssetFile.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Utf8.h"

namespace engine {
namespace {

constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu/";
// The faces Debian's fonts-dejavu-core installs.
constexpr const char* kSystemFonts[] = {"DejaVuSans",     "DejaVuSans-Bold",
                                        "DejaVuSansMono", "DejaVuSansMono-Bold",
                                        "DejaVuSerif",    "DejaVuSerif-Bold"};
// Larger faces are not text fonts (a full CJK face has about 65,000 glyphs).
constexpr long kMaxGlyphs = 70000;

// Packs the three values into separate bit ranges: a Unicode code point fits in the low 21 bits, a
// size up to 512 lies from bit 21 and stays below bit 32, and the style starts at bit 32. Sizes
// must be resolved first, or 0 and the font's own size would make two keys for one glyph.
std::uint64_t GlyphKey(char32_t character, int size, FontStyle style) {
    return static_cast<std::uint64_t>(character) | (static_cast<std::uint64_t>(size) << 21) |
           (static_cast<std::uint64_t>(style) << 32);
}

// FreeType positions here are in 1/64 pixel. Halves round away from zero: 96 gives 2 and -96 gives
// -2.
int Pixels(FT_Pos value) {
    return static_cast<int>(std::lround(static_cast<double>(value) / 64.0));
}

// An enum class can carry any int through a cast, and such a value would otherwise end up in the
// glyph key.
void CheckStyle(FontStyle style, const char* operation) {
    const int value = static_cast<int>(style);
    if (value < 0 || value > 3) {
        throw ArgumentOutOfRangeException(std::string("Font::") + operation + ": style " +
                                          std::to_string(value) + " is not a font style");
    }
}

}  // namespace

// Owns the FreeType objects together with the bytes they read. The destructor body releases the
// face before its library, and the data member is freed only after that body has run.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<std::uint8_t> data;  // FreeType reads the face from here for its whole life
    int currentSize = 0;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // The pixel size is state of the face, shared by all requests, so it has to be set before each
    // glyph load; remembering the current one skips the FreeType call when it is unchanged.
    bool SetSize(int size) {
        if (currentSize == size) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
        currentSize = size;
        return true;
    }
};

// A font size out of range throws, while bad data returns null with a reason. The reasons are
// phrased to follow a file name, as FromFile uses them. On each early return the unique_ptr
// releases whatever FreeType objects exist by then.
std::shared_ptr<Font> Font::FromMemory(std::vector<std::uint8_t> data, std::string name,
                                       int fontSize, std::string* error, int maxAtlasSize) {
    if (fontSize < 1 || fontSize > kMaxFontSize) {
        throw ArgumentOutOfRangeException("Font::FromMemory: font size " +
                                          std::to_string(fontSize) + " is outside 1..512");
    }
    const auto fail = [&](const std::string& reason) -> std::shared_ptr<Font> {
        if (error) *error = reason;
        return nullptr;
    };
    if (data.empty()) return fail("is empty");
    if (data.size() > kMaxFileBytes) return fail("is larger than 32 MiB");

    auto face = std::make_unique<Face>();
    // The bytes move into their final owner before the face is opened, since FreeType keeps the
    // pointer it is given and does not copy the data.
    face->data = std::move(data);
    if (FT_Init_FreeType(&face->library) != 0) return fail("cannot be read: FreeType failed");
    const FT_Error opened = FT_New_Memory_Face(
        face->library, face->data.data(), static_cast<FT_Long>(face->data.size()), 0, &face->face);
    if (opened != 0) {
        face->face = nullptr;
        return fail("is not a font file FreeType reads (error " + std::to_string(opened) + ")");
    }
    const FT_Face f = face->face;
    if (!FT_IS_SCALABLE(f)) return fail("has no scalable outlines");
    if (f->num_glyphs <= 0 || f->num_glyphs > kMaxGlyphs)
        return fail("has " + std::to_string(f->num_glyphs) + " glyphs (1 to 70000 allowed)");
    if (f->units_per_EM == 0) return fail("has no units per em");
    // GlyphIndex passes Unicode code points to FreeType, which looks them up in the selected
    // character map.
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) return fail("has no Unicode character map");
    if (!face->SetSize(fontSize)) return fail("cannot be scaled to " + std::to_string(fontSize));
    return std::shared_ptr<Font>(
        new Font(std::move(name), std::move(face), fontSize, maxAtlasSize));
}

std::shared_ptr<Font> Font::FromFile(const std::string& path, std::string name, int fontSize) {
    const std::optional<std::string> bytes = AssetFile::ReadText(path, kMaxFileBytes);
    if (!bytes) return nullptr;
    std::string error;
    std::shared_ptr<Font> font = FromMemory(std::vector<std::uint8_t>(bytes->begin(), bytes->end()),
                                            std::move(name), fontSize, &error);
    if (!font) Debug::LogError("Font file '" + path + "' " + error);
    return font;
}

void Font::RegisterLoaders() {
    const Resources::FileLoader loader = [](const std::string& path, const std::string& name) {
        return std::static_pointer_cast<Object>(FromFile(path, name));
    };
    Resources::RegisterFileLoader("ttf", loader);
    Resources::RegisterFileLoader("otf", loader);
    for (const char* face : kSystemFonts) {
        const std::string name = face;
        // The name is captured by value because the loader runs after this loop's local string is
        // gone.
        Resources::Register("fonts/" + name, [name] {
            return std::static_pointer_cast<Object>(
                FromFile(kSystemFontFolder + name + ".ttf", name));
        });
    }
}

Font::Font(std::string name, std::unique_ptr<Face> face, int fontSize, int maxAtlasSize)
    : Object(std::move(name)),
      face_(std::move(face)),
      atlas_(std::min(256, maxAtlasSize), maxAtlasSize),
      fontSize_(fontSize) {
    // These metrics belong to the size the face is set to now. FromMemory has just set fontSize,
    // and later requests at other sizes change the face but not the values kept here.
    const FT_Size_Metrics& metrics = face_->face->size->metrics;
    ascent_ = Pixels(metrics.ascender);
    lineHeight_ = Pixels(metrics.height);
    unitsPerEm_ = face_->face->units_per_EM;
}

Font::~Font() = default;

// One event serves all fonts, so a listener tells them apart by the font passed to it.
Event<Font&>& Font::textureRebuilt() {
    static Event<Font&> event;
    return event;
}

int Font::ResolveSize(int size, const char* operation) const {
    if (size == 0) return fontSize_;
    if (size < 0 || size > kMaxFontSize) {
        throw ArgumentOutOfRangeException(std::string("Font::") + operation + " on '" + name() +
                                          "': size " + std::to_string(size) + " is outside 1..512");
    }
    return size;
}

// Index 0 means the face has no glyph for the character. It is cached like any other result, so a
// missing character is searched for once.
std::uint32_t Font::GlyphIndex(char32_t character) const {
    const auto found = glyphIndices_.find(character);
    if (found != glyphIndices_.end()) return found->second;
    const std::uint32_t index = FT_Get_Char_Index(face_->face, character);
    glyphIndices_.emplace(character, index);
    return index;
}

bool Font::HasCharacter(char32_t character) const {
    return GlyphIndex(character) != 0;
}

// Decodes the text once, then adds the glyphs that are not stored yet. If the atlas runs out of
// room, everything is dropped and the whole text is added again, including characters that had
// already fitted in the first pass.
void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle style) {
    size = ResolveSize(size, "RequestCharactersInTexture");
    CheckStyle(style, "RequestCharactersInTexture");
    const int resizesBefore = atlas_.resizeCount();
    requestScratch_.clear();
    for (std::size_t pos = 0; pos < text.size();)
        requestScratch_.push_back(Utf8::Decode(text, pos));

    bool full = false;
    for (char32_t character : requestScratch_) {
        const std::uint64_t key = GlyphKey(character, size, style);
        // Entries marked absent count as found too, so characters that cannot be rendered are not
        // tried again at each request, and repeats within the text are skipped.
        if (glyphs_.contains(key)) continue;
        if (!AddGlyph(key, character, size, style)) {
            full = true;
            break;
        }
    }
    if (full) {
        // Start over with what this text needs; the glyphs of other texts come back when
        // their labels ask again.
        glyphs_.clear();
        atlas_.Reset();
        int leftOut = 0;
        for (char32_t character : requestScratch_) {
            const std::uint64_t key = GlyphKey(character, size, style);
            if (glyphs_.contains(key)) continue;
            // A glyph that finds no room does not end this pass; the remaining characters are
            // still tried. Each distinct character is counted once, because its placeholder makes
            // later repeats skip.
            if (!AddGlyph(key, character, size, style)) {
                glyphs_[key] = Glyph{};  // absent, so the next request does not rebuild again
                ++leftOut;
            }
        }
        if (leftOut > 0) {
            Debug::LogError("Font '" + name() + "': the glyph atlas is full at " +
                            std::to_string(atlas_.maxSize()) + "x" +
                            std::to_string(atlas_.maxSize()) + "; " + std::to_string(leftOut) +
                            " characters at size " + std::to_string(size) + " are left out");
        }
    }
    // Comparing the counts at the end raises the event at most once per request, after all glyphs
    // are placed. The scratch list is no longer needed here, so a listener may request characters
    // from this font again.
    if (atlas_.resizeCount() != resizesBefore) textureRebuilt().Invoke(*this);
}

// Returns false only when the atlas has no room, and then removes the entry so that the caller can
// retry after a reset. Every other failure returns true and leaves the entry absent, since a retry
// would not help.
bool Font::AddGlyph(std::uint64_t key, char32_t character, int size, FontStyle style) {
    Glyph& glyph = glyphs_[key];  // absent until rendered
    const std::uint32_t index = GlyphIndex(character);
    if (index == 0 || !face_->SetSize(size)) return true;
    FT_Face face = face_->face;
    // Embedded bitmaps are declined so that the slot holds an outline, which the slant below works
    // on. The slot belongs to the face and is overwritten by the next load, so its pixels and
    // metrics are copied out before returning.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return true;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic)
        FT_GlyphSlot_Embolden(face->glyph);
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic)
        FT_GlyphSlot_Oblique(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return true;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    // Only 8-bit coverage with rows stored top down is accepted; a negative pitch fails the last
    // test. Glyphs without pixels, such as a space, pass and still get their advance.
    if (width > 0 && rows > 0 && (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < width))
        return true;
    const std::optional<GlyphAtlas::Rect> rect = atlas_.Allocate(width, rows);
    if (!rect) {
        glyphs_.erase(key);
        return false;
    }
    if (width > 0 && rows > 0) {
        // The last row counts only its visible width, as its padding need not be read: 3 rows of
        // width 10 at pitch 12 give 12 * 2 + 10 = 34 bytes.
        const std::size_t bytes =
            static_cast<std::size_t>(bitmap.pitch) * static_cast<std::size_t>(rows - 1) +
            static_cast<std::size_t>(width);
        atlas_.Write(*rect, {bitmap.buffer, bytes}, bitmap.pitch);
    }
    glyph.rect = *rect;
    glyph.advance = Pixels(face->glyph->advance.x);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.present = true;
    return true;
}

const std::shared_ptr<Texture2D>& Font::texture() {
    if (!texture_) texture_ = std::make_shared<Texture2D>(name() + " atlas", 1, 1);
    if (textureVersion_ == atlas_.version()) return texture_;
    // Resizing comes before the pixel span is taken, because the copy below writes one texel for
    // each atlas pixel and needs both to have equal dimensions.
    if (texture_->width() != atlas_.width() || texture_->height() != atlas_.height())
        texture_->Reinitialize(atlas_.width(), atlas_.height());
    // Both keep their rows from v = 0 up, so texel i of the atlas is pixel i of the texture.
    const std::span<const std::uint8_t> coverage = atlas_.pixels();
    const std::span<Color32> pixels = texture_->mutablePixels();
    for (std::size_t i = 0; i < coverage.size(); ++i)
        pixels[i] = Color32{255, 255, 255, coverage[i]};
    texture_->Apply();
    textureVersion_ = atlas_.version();
    return texture_;
}

// Creates the material on the first call only. Later calls do not refresh the atlas pixels; that
// happens in texture(), which updates the same texture object the material already holds.
const std::shared_ptr<Material>& Font::material() {
    if (!materialLookedUp_) {
        // Looked up once: a missing shader is logged once, not at every draw.
        materialLookedUp_ = true;
        if (auto shader = Shader::Find("Sprites/Default")) {
            material_ = std::make_shared<Material>(std::move(shader), name());
            material_->SetMainTexture(texture());
        }
    }
    return material_;
}

bool Font::GetCharacterInfo(char32_t character, CharacterInfo& info, int size,
                            FontStyle style) const {
    size = ResolveSize(size, "GetCharacterInfo");
    CheckStyle(style, "GetCharacterInfo");
    info = CharacterInfo{};
    info.index = character;
    info.size = size;
    info.style = style;
    const auto found = glyphs_.find(GlyphKey(character, size, style));
    if (found == glyphs_.end() || !found->second.present) return false;
    const Glyph& glyph = found->second;
    info.advance = glyph.advance;
    info.glyphWidth = glyph.rect.width;
    info.glyphHeight = glyph.rect.height;
    info.bearing = glyph.left;
    // With the pen on the baseline and y up, a glyph with top 12 and height 15 has maxY 12 and
    // minY -3, so it reaches 3 pixels below the baseline.
    info.minX = glyph.left;
    info.maxX = glyph.left + glyph.rect.width;
    info.maxY = glyph.top;
    info.minY = glyph.top - glyph.rect.height;
    // UVs are divided by the atlas size of this moment. A glyph at x 64 starts at u 0.25 in an
    // atlas 256 wide but at 0.125 once it is 512 wide, which is why UVs must be fetched again
    // after growth.
    const float w = static_cast<float>(atlas_.width());
    const float h = static_cast<float>(atlas_.height());
    const float u0 = static_cast<float>(glyph.rect.x) / w;
    const float u1 = static_cast<float>(glyph.rect.x + glyph.rect.width) / w;
    const float v0 = static_cast<float>(glyph.rect.y) / h;
    const float v1 = static_cast<float>(glyph.rect.y + glyph.rect.height) / h;
    info.uvTopLeft = {u0, v0};
    info.uvTopRight = {u1, v0};
    info.uvBottomLeft = {u0, v1};
    info.uvBottomRight = {u1, v1};
    return true;
}

int Font::GetKerning(char32_t left, char32_t right, int size) const {
    size = ResolveSize(size, "GetKerning");
    if (!FT_HAS_KERNING(face_->face)) return 0;
    const std::uint32_t a = GlyphIndex(left);
    const std::uint32_t b = GlyphIndex(right);
    if (a == 0 || b == 0) return 0;
    // The left glyph goes in the high half because kerning depends on the order of the pair. The
    // cached value is in unscaled font units, so one entry serves all sizes, and a failed lookup
    // is stored as 0.
    const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
    auto found = kerningUnits_.find(key);
    if (found == kerningUnits_.end()) {
        FT_Vector kerning{};
        const int units = FT_Get_Kerning(face_->face, a, b, FT_KERNING_UNSCALED, &kerning) == 0
                              ? static_cast<int>(kerning.x)
                              : 0;
        found = kerningUnits_.emplace(key, units).first;
    }
    // Scales font units to pixels: -150 units at 2048 per em and size 16 is about -1.17, which
    // rounds to -1; at size 32 it is about -2.34 and gives -2.
    return static_cast<int>(
        std::lround(static_cast<double>(found->second) * size / static_cast<double>(unitsPerEm_)));
}

}  // namespace engine
