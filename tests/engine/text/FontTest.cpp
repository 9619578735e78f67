/*
 * Checks the loading of fonts, the drawing of their glyphs into an atlas, and the texture that
 * follows it. The usual path is to request characters for a size and style, which adds glyphs to
 * the atlas, and then to look up their metrics and UVs; a lookup alone adds nothing. Growing or
 * rebuilding the atlas raises a static event and can make earlier UVs out of date, so character
 * info is fetched again afterwards. Unusable data gives null with a reason, while arguments out of
 * range throw.
 */
#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    // Read in binary and through the stream buffer, so no byte is skipped or translated. A file
    // that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sum of the coverage inside a glyph's UV rect, read back through the atlas size.
int Coverage(const Font& font, const CharacterInfo& info) {
    const GlyphAtlas& atlas = font.atlas();
    // Rounded to the nearest texel, because a product such as 36.9999 would be cut to 36 and shift
    // the sum by a column.
    const int x0 = static_cast<int>(std::lround(info.uvTopLeft.x * atlas.width()));
    const int y0 = static_cast<int>(std::lround(info.uvTopLeft.y * atlas.height()));
    int sum = 0;
    for (int y = y0; y < y0 + info.glyphHeight; ++y) {
        for (int x = x0; x < x0 + info.glyphWidth; ++x)
            sum += atlas.At(x, y);
    }
    return sum;
}

class FontTest : public EngineTest {
  protected:
    // Loaded again for each test, since GoogleTest builds a new fixture each time. Tests depend on
    // starting without glyphs requested by another.
    std::shared_ptr<Font> sans_ = Font::FromFile(kSans, "DejaVuSans");
};

TEST_F(FontTest, MetricsAndGlyphsOfTheSystemFace) {
    // A null font, as when the file is not installed, ends the test here instead of being
    // dereferenced.
    ASSERT_TRUE(sans_);
    EXPECT_EQ(sans_->name(), "DejaVuSans");
    EXPECT_EQ(sans_->fontSize(), 16);
    EXPECT_EQ(sans_->ascent(), 15);
    EXPECT_EQ(sans_->lineHeight(), 19);
    // A text label steps (lineHeight div fontSize) x size per line: exactly its size here.
    EXPECT_EQ(sans_->lineHeight() / sans_->fontSize(), 1);

    CharacterInfo info;
    EXPECT_FALSE(sans_->GetCharacterInfo(U'A', info));  // not requested yet
    sans_->RequestCharactersInTexture("AgÄ Ж");
    ASSERT_TRUE(sans_->GetCharacterInfo(U'A', info));
    EXPECT_EQ(info.size, 16);
    EXPECT_GT(info.advance, 8);
    EXPECT_EQ(info.maxX - info.minX, info.glyphWidth);
    EXPECT_EQ(info.maxY - info.minY, info.glyphHeight);
    EXPECT_EQ(info.minY, 0);  // 'A' sits on the baseline
    EXPECT_GT(Coverage(*sans_, info), 255 * 5);
    // V grows downwards in the atlas, so the top of a glyph has the smaller value.
    EXPECT_LT(info.uvTopLeft.y, info.uvBottomLeft.y);
    EXPECT_EQ(info.uvTopRight.x, info.uvBottomRight.x);

    CharacterInfo g;
    ASSERT_TRUE(sans_->GetCharacterInfo(U'g', g));
    EXPECT_LT(g.minY, 0);  // a descender
    CharacterInfo zhe;
    ASSERT_TRUE(sans_->GetCharacterInfo(U'Ж', zhe));  // decoded from UTF-8
    EXPECT_GT(Coverage(*sans_, zhe), 0);
    CharacterInfo space;
    ASSERT_TRUE(sans_->GetCharacterInfo(U' ', space));
    EXPECT_GT(space.advance, 0);
    EXPECT_EQ(space.glyphWidth, 0);
}

TEST_F(FontTest, SizesStylesAndMissingCharacters) {
    ASSERT_TRUE(sans_);
    // Size 0 stands for the font's own size, 16, as the lookup at 16 below shows.
    sans_->RequestCharactersInTexture("W", 0);
    sans_->RequestCharactersInTexture("W", 32);
    sans_->RequestCharactersInTexture("W", 16, FontStyle::Bold);
    sans_->RequestCharactersInTexture("W", 16, FontStyle::Italic);
    CharacterInfo normal, big, bold, italic;
    ASSERT_TRUE(sans_->GetCharacterInfo(U'W', normal, 16));
    ASSERT_TRUE(sans_->GetCharacterInfo(U'W', big, 32));
    ASSERT_TRUE(sans_->GetCharacterInfo(U'W', bold, 16, FontStyle::Bold));
    ASSERT_TRUE(sans_->GetCharacterInfo(U'W', italic, 16, FontStyle::Italic));
    // The advances are whole numbers, so twice the small one can miss the large one by a little.
    EXPECT_NEAR(big.advance, 2 * normal.advance, 2);
    EXPECT_GT(Coverage(*sans_, bold), Coverage(*sans_, normal));
    EXPECT_GT(italic.maxX, normal.maxX);                      // slanted: the top leans right
    EXPECT_FALSE(sans_->GetCharacterInfo(U'W', normal, 20));  // never requested at 20

    // A character the face lacks is reported missing after a request, and adds no glyph.
    EXPECT_FALSE(sans_->HasCharacter(U'\u4E2D'));
    EXPECT_TRUE(sans_->HasCharacter(U'W'));
    const std::uint64_t version = sans_->atlas().version();
    // The bytes are the UTF-8 form of U+4E2D, followed by a newline. Neither gives a glyph, and
    // the unchanged version shows that the atlas was not touched.
    sans_->RequestCharactersInTexture("\xE4\xB8\xAD\n");
    CharacterInfo missing;
    EXPECT_FALSE(sans_->GetCharacterInfo(U'\u4E2D', missing));
    EXPECT_EQ(missing.advance, 0);
    EXPECT_FALSE(sans_->GetCharacterInfo(U'\n', missing));
    EXPECT_EQ(sans_->atlas().version(), version);

    EXPECT_THROW(sans_->RequestCharactersInTexture("a", -1), ArgumentOutOfRangeException);
    EXPECT_THROW(sans_->RequestCharactersInTexture("a", 513), ArgumentOutOfRangeException);
    EXPECT_THROW(sans_->GetCharacterInfo(U'a', missing, 16, static_cast<FontStyle>(7)),
                 ArgumentOutOfRangeException);
}

TEST_F(FontTest, KerningPairsScaleWithSize) {
    ASSERT_TRUE(sans_);
    struct Case {
        char32_t left;
        char32_t right;
        int size;
        int expected;
    };
    // DejaVu Sans kerns A-V by -128 and T-o by -352 units of 2048 per em.
    const Case cases[] = {{U'A', U'V', 64, -4},
                          {U'A', U'V', 16, -1},
                          {U'A', U'V', 0, -1},
                          {U'T', U'o', 64, -11},
                          {U'\u4E2D', U'V', 64, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Units scale by size / 2048: -352 x 64 / 2048 = -11, and -128 x 16 / 2048 = -1. Size 0
        // again means 16, and a character the face lacks has no kerning.
        EXPECT_EQ(sans_->GetKerning(c.left, c.right, c.size), c.expected);
    }
    EXPECT_LT(sans_->GetKerning(U'A', U'V', 64), 0);
    EXPECT_EQ(sans_->GetKerning(U'H', U'H', 64), 0);
}

TEST_F(FontTest, GrowingTheAtlasRaisesTextureRebuiltAndKeepsGlyphsRight) {
    ASSERT_TRUE(sans_);
    std::vector<Font*> rebuilt;
    // The event is shared by all fonts and the handler refers to a local vector, so it must be
    // removed before the test ends.
    const EventToken token =
        Font::textureRebuilt().Add([&](Font& font) { rebuilt.push_back(&font); });
    // Q goes in alone first and is left out of the long text below, so its glyph survives only if
    // the growth carries it over.
    sans_->RequestCharactersInTexture("Q", 48);
    CharacterInfo before;
    ASSERT_TRUE(sans_->GetCharacterInfo(U'Q', before, 48));
    const int coverage = Coverage(*sans_, before);
    const int width = sans_->atlas().width();
    EXPECT_TRUE(rebuilt.empty());

    sans_->RequestCharactersInTexture(
        "ABCDEFGHIJKLMNOPRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 48);
    // Removed before the next assertion, which could leave the test early.
    Font::textureRebuilt().Remove(token);
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt[0], sans_.get());
    EXPECT_GT(sans_->atlas().width(), width);
    CharacterInfo after;
    ASSERT_TRUE(sans_->GetCharacterInfo(U'Q', after, 48));
    // New UVs, same texels.
    EXPECT_NE(after.uvTopRight.x, before.uvTopRight.x);
    // The same sum at the new place means the glyph was carried over intact, although the wider
    // atlas has changed its UVs.
    EXPECT_EQ(Coverage(*sans_, after), coverage);
}

TEST_F(FontTest, TheTextureFollowsTheAtlasAsOneObject) {
    ASSERT_TRUE(sans_);
    // The reference is read again after the growth, so it relies on the font keeping one atlas
    // object.
    const GlyphAtlas& atlas = sans_->atlas();
    // Every texel's coverage is the texture's alpha at the same place, on white.
    const auto mismatches = [&](const Texture2D& texture) {
        // A difference in size gives -1, which cannot be a count of wrong texels, and returning
        // early keeps GetPixel within the texture.
        if (texture.width() != atlas.width() || texture.height() != atlas.height()) return -1;
        int wrong = 0;
        for (int y = 0; y < atlas.height(); ++y) {
            for (int x = 0; x < atlas.width(); ++x)
                wrong += texture.GetPixel(x, y) == Color32{255, 255, 255, atlas.At(x, y)} ? 0 : 1;
        }
        return wrong;
    };
    sans_->RequestCharactersInTexture("H\xC3\xA9.", 20);
    const std::shared_ptr<Texture2D> texture = sans_->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(mismatches(*texture), 0);
    CharacterInfo dot;
    ASSERT_TRUE(sans_->GetCharacterInfo(U'.', dot, 20));
    // The mean of the corners' UVs is the middle of the dot, away from its smoothed edges.
    const int x = static_cast<int>((dot.uvTopLeft.x + dot.uvTopRight.x) / 2 * texture->width());
    const int y = static_cast<int>((dot.uvTopLeft.y + dot.uvBottomLeft.y) / 2 * texture->height());
    EXPECT_GT(texture->GetPixel(x, y).a, 200) << "the middle of the dot is covered";
    const std::uint32_t uploaded = texture->version();
    EXPECT_EQ(sans_->texture()->version(), uploaded) << "no new upload without a change";

    // A growth keeps the object (draws already queued refer to it) and brings it up to date.
    sans_->RequestCharactersInTexture("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 120);
    ASSERT_GT(atlas.width() * atlas.height(), 256 * 256);
    EXPECT_EQ(sans_->texture(), texture);
    EXPECT_NE(texture->version(), uploaded);
    EXPECT_EQ(mismatches(*texture), 0);
    ASSERT_TRUE(sans_->material());
    EXPECT_EQ(sans_->material()->mainTexture(), texture);
}

TEST_F(FontTest, AFullAtlasIsRebuiltForTheNewTextAndSaysWhatDoesNotFit) {
    std::string error;
    // The last argument caps the atlas at 128 x 128, so that few glyphs are needed to fill it.
    auto font = Font::FromMemory(ReadBytes(kSans), "Small", 16, &error, 128);
    ASSERT_TRUE(font) << error;
    int rebuilds = 0;
    const EventToken token = Font::textureRebuilt().Add([&](Font&) { ++rebuilds; });
    font->RequestCharactersInTexture("ABCDEFGH", 40);
    font->RequestCharactersInTexture("abcdefgh", 40);  // 16 glyphs of 40 px overflow 128 x 128
    CharacterInfo info;
    // When the atlas can grow no further, it is rebuilt for the newest request, so older text has
    // to be requested again.
    EXPECT_TRUE(font->GetCharacterInfo(U'h', info, 40));
    EXPECT_FALSE(font->GetCharacterInfo(U'A', info, 40));  // dropped by the rebuild
    EXPECT_GT(rebuilds, 0);

    LogCapture log;
    font->RequestCharactersInTexture("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 60);
    Font::textureRebuilt().Remove(token);
    // One message covers the whole request, however many glyphs are left out. The first character,
    // '0', gets in and the last, 'Z', does not.
    EXPECT_EQ(log.Count(LogType::Error, "Font 'Small': the glyph atlas is full at 128x128"), 1);
    EXPECT_TRUE(font->GetCharacterInfo(U'0', info, 60));
    EXPECT_FALSE(font->GetCharacterInfo(U'Z', info, 60));
    // Asking again for what does not fit neither rebuilds nor logs again.
    const int rebuildsSoFar = rebuilds;
    font->RequestCharactersInTexture("Z", 60);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(rebuilds, rebuildsSoFar);
}

TEST_F(FontTest, UnusableFontDataIsRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        const char* reason;
    };
    // The first 200 bytes keep the start of a real font but not its outlines, so a look at the
    // signature alone would accept them.
    std::vector<std::uint8_t> truncated = ReadBytes(kSans);
    truncated.resize(200);
    const Case cases[] = {
        {"empty", {}, "is empty"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'f', 'o', 'n', 't'}, "is not a font file"},
        {"truncated", truncated, "is not a font file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Font::FromMemory(c.data, c.name, 16, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Bad data is reported by null and a message, but a size of 0 is the caller's mistake and
    // throws.
    EXPECT_THROW(Font::FromMemory(ReadBytes(kSans), "x", 0), ArgumentOutOfRangeException);

    TempDirectory folder;
    const std::string huge = (folder.path() / "huge.ttf").string();
    { std::ofstream(huge) << "x"; }
    // Stretches the one-byte file to a byte over the limit without the test writing that much
    // data.
    std::filesystem::resize_file(huge, Font::kMaxFileBytes + 1);
    LogCapture log;
    EXPECT_FALSE(Font::FromFile(huge, "huge"));
    EXPECT_FALSE(Font::FromFile((folder.path() / "none.ttf").string(), "none"));
    EXPECT_TRUE(log.Contains(LogType::Error, "huge.ttf' cannot be read (larger than"));
    EXPECT_TRUE(log.Contains(LogType::Error, "none.ttf' cannot be read"));
}

TEST_F(FontTest, FontsLoadAsAssetsByResourcePath) {
    Font::RegisterLoaders();
    const auto system = Resources::Load<Font>("fonts/DejaVuSansMono-Bold");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->name(), "DejaVuSansMono-Bold");
    // A second load returns the same object, not another copy of the font.
    EXPECT_EQ(Resources::Load<Font>("fonts/DejaVuSansMono-Bold"), system);

    TempDirectory assets;
    std::filesystem::create_directories(assets.path() / "fonts");
    std::filesystem::copy_file(kSans, assets.path() / "fonts" / "Custom.ttf");
    { std::ofstream(assets.path() / "fonts" / "Broken.ttf") << "not a font"; }
    // The assets root is global, so it is put back before the first assertion that could end the
    // test; otherwise later tests would look in a deleted folder.
    const std::string previous = Resources::assetsRoot();
    Resources::SetAssetsRoot(assets.path().string());
    const auto custom = Resources::Load<Font>("fonts/Custom");
    LogCapture log;
    const auto broken = Resources::Load<Font>("fonts/Broken");
    Resources::SetAssetsRoot(previous);
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->name(), "Custom");
    EXPECT_EQ(custom->ascent(), 15);
    EXPECT_FALSE(broken);
    EXPECT_TRUE(log.Contains(LogType::Error, "Broken.ttf' is not a font file"));
    // A path out of the assets gives null and an error, never a file outside.
    EXPECT_FALSE(Resources::Load<Font>("fonts/../../../etc/passwd"));
    EXPECT_TRUE(log.Contains(LogType::Error, "is not valid"));
    EXPECT_FALSE(Resources::Load<Font>("fonts/NoSuchFont"));
}

}  // namespace
}  // namespace engine
