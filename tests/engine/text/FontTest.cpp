#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture2D.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

TEST(FontTest, MetricsAndGlyphsOfDejaVuAtTheRequestedSize) {
    auto font = Font::Load("DejaVuSans");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Font::Load("DejaVuSans"), font) << "kept for the run";
    EXPECT_EQ(font->fontSize(), 32);
    EXPECT_GT(font->ascent(), 20);
    EXPECT_LT(font->ascent(), 32);
    EXPECT_GT(font->lineHeight(), font->ascent());
    EXPECT_GT(font->LineHeight(64), font->lineHeight());

    CharacterInfo info;
    EXPECT_FALSE(font->GetCharacterInfo(U'H', info, 20)) << "not requested yet";
    font->RequestCharactersInTexture("Hé.", 20);
    ASSERT_TRUE(font->GetCharacterInfo(U'H', info, 20));
    EXPECT_EQ(info.size, 20);
    EXPECT_GT(info.advance, 10);
    EXPECT_GT(info.glyphHeight(), 10);
    EXPECT_EQ(info.minY, 0) << "H stands on the baseline";
    EXPECT_EQ(info.uvTopLeft(), Vector2(info.uvBottomLeft.x, info.uvTopRight.y));
    EXPECT_EQ(info.uvBottomRight(), Vector2(info.uvTopRight.x, info.uvBottomLeft.y));
    EXPECT_GT(info.uvTopRight.y, info.uvBottomLeft.y) << "upright in the atlas";
    ASSERT_TRUE(font->GetCharacterInfo(U'é', info, 20));
    EXPECT_FALSE(font->GetCharacterInfo(U'H', info, 21)) << "sizes are separate glyphs";

    // The glyph's texels carry coverage in alpha inside its atlas rectangle.
    ASSERT_TRUE(font->GetCharacterInfo(U'.', info, 20));
    const auto& atlas = *font->texture();
    const int x = static_cast<int>((info.uvBottomLeft.x + info.uvTopRight.x) / 2 * atlas.width());
    const int y = static_cast<int>((info.uvBottomLeft.y + info.uvTopRight.y) / 2 * atlas.height());
    EXPECT_GT(atlas.GetPixel(x, y).a, 200);

    EXPECT_LT(font->GetKerning(U'A', U'V', 40), 0) << "DejaVu kerns AV";
    EXPECT_EQ(font->GetKerning(U'H', U'H', 40), 0);
    EXPECT_THROW(font->RequestCharactersInTexture("x", 513), ArgumentOutOfRangeException);
}

TEST(FontTest, AGrowingAtlasKeepsEveryGlyphAndTellsItsMeshes) {
    Font font("DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    int rebuilt = 0;
    const EventToken token = Font::textureRebuilt().Add([&](Font* which) {
        if (which == &font) ++rebuilt;
    });
    font.RequestCharactersInTexture("A", 30);
    CharacterInfo before;
    ASSERT_TRUE(font.GetCharacterInfo(U'A', before, 30));
    EXPECT_EQ(rebuilt, 0);
    // Large glyphs fill the first 256 x 256 atlas quickly.
    font.RequestCharactersInTexture("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 120);
    Font::textureRebuilt().Remove(token);
    EXPECT_GE(rebuilt, 1);
    EXPECT_GT(font.texture()->width(), 256);
    CharacterInfo after;
    ASSERT_TRUE(font.GetCharacterInfo(U'A', after, 30));
    EXPECT_EQ(after.advance, before.advance);
    EXPECT_LT(after.uvTopRight.x - after.uvBottomLeft.x,
              before.uvTopRight.x - before.uvBottomLeft.x)
        << "the same glyph covers less of a larger atlas";
    ASSERT_TRUE(font.GetCharacterInfo(U'Z', after, 120));
}

TEST(FontTest, BadNamesAndMissingFilesGiveNullWithAnError) {
    LogCapture log;
    EXPECT_EQ(Font::Load("../../etc/passwd"), nullptr);
    EXPECT_EQ(Font::Load("NoSuchFont"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "NoSuchFont"));
}

}  // namespace
}  // namespace engine
