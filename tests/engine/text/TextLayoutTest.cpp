/*
 * Lays out short strings with a real font and compares the resulting mesh with the glyph metrics
 * the font reports. Build returns the size of the text and refills the mesh, with four vertices
 * and six indices to a visible glyph. The first baseline lies at y 0 and later lines go down from
 * there. Expected glyph positions come from the same Font through Info, while line heights and
 * ascents are fixed numbers that depend on this font file.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/text/Font.h"
#include "tests/support/EngineTest.h"
#include "tests/support/VectorExpect.h"

namespace engine {
namespace {

class TextLayoutTest : public EngineTest {
  protected:
    // Looks up a glyph's metrics; the size must match the one the layout used. The default of 16
    // goes with tests that leave the size in the settings alone. A failed lookup is reported but
    // doesn't stop the test.
    CharacterInfo Info(char32_t c, int size = 16) {
        CharacterInfo info;
        EXPECT_TRUE(font_->GetCharacterInfo(c, info, size));
        return info;
    }

    std::shared_ptr<Font> font_ =
        Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans");
    TextLayout layout_;
    TextMeshData mesh_;
};

TEST_F(TextLayoutTest, QuadsSitOnThePenWithTheGlyphsUvs) {
    ASSERT_TRUE(font_);
    TextLayoutSettings settings;
    settings.color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    settings.letterSpacing = 3.0f;
    const Vector2 size = layout_.Build(*font_, "H i\xC3\xA9", settings, mesh_);
    const CharacterInfo h = Info(U'H'), space = Info(U' '), i = Info(U'i'), e = Info(U'é');
    // The space advances the pen but adds no quad.
    ASSERT_EQ(mesh_.quadCount(), 3);
    ASSERT_EQ(mesh_.indices.size(), 18u);
    ASSERT_EQ(mesh_.uv.size(), 12u);
    ASSERT_EQ(mesh_.colors.size(), 12u);
    // Letter spacing is added after the H and after the space: 2 * 3 = 6.
    const float iPen = static_cast<float>(h.advance + space.advance) + 6.0f;
    // Second quad ('i'): top left, top right, bottom right, bottom left.
    ExpectNear(mesh_.vertices[4], {iPen + static_cast<float>(i.minX), static_cast<float>(i.maxY)});
    ExpectNear(mesh_.vertices[6], {iPen + static_cast<float>(i.maxX), static_cast<float>(i.minY)});
    EXPECT_EQ(mesh_.uv[4], i.uvTopLeft);
    EXPECT_EQ(mesh_.uv[5], i.uvTopRight);
    EXPECT_EQ(mesh_.uv[6], i.uvBottomRight);
    EXPECT_EQ(mesh_.uv[7], i.uvBottomLeft);
    EXPECT_EQ(mesh_.colors[11], settings.color);
    // Offset by the 4 vertices of the first quad; both triangles share the diagonal from top left
    // to bottom right.
    const std::uint32_t second[] = {4, 5, 6, 4, 6, 7};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(mesh_.indices[static_cast<std::size_t>(6 + k)], second[k]);
    // The last character gets letter spacing too, so four characters add 12 in total, 6 of it
    // already in iPen.
    EXPECT_FLOAT_EQ(size.x, iPen + static_cast<float>(i.advance + e.advance) + 6.0f);
    EXPECT_FLOAT_EQ(size.y, 15.0f);
}

TEST_F(TextLayoutTest, LinesAlignmentKerningAndSize) {
    ASSERT_TRUE(font_);
    struct Case {
        const char* name;
        TextAlignment alignment;
        float shift;  // of a line's start, in line widths
    };
    for (const Case& c :
         {Case{"left", TextAlignment::Left, 0.0f}, Case{"center", TextAlignment::Center, -0.5f},
          Case{"right", TextAlignment::Right, -1.0f}}) {
        SCOPED_TRACE(c.name);
        TextLayoutSettings settings;
        settings.size = 32;
        settings.alignment = c.alignment;
        settings.lineSpacing = 4.0f;
        const Vector2 size = layout_.Build(*font_, "AV\nWW", settings, mesh_);
        const CharacterInfo a = Info(U'A', 32), v = Info(U'V', 32), w = Info(U'W', 32);
        const float firstWidth =
            static_cast<float>(a.advance + v.advance + font_->GetKerning(U'A', U'V', 32));
        const float secondWidth = static_cast<float>(2 * w.advance);
        EXPECT_FLOAT_EQ(size.x, std::max(firstWidth, secondWidth));
        // Line height 19 at 16 scales to 38 at 32; ascent 15 to 30.
        EXPECT_FLOAT_EQ(size.y, 30.0f + 38.0f + 4.0f);
        ASSERT_EQ(mesh_.quadCount(), 4);
        // A line is shifted by its own width, not by that of the widest line.
        const float line2Left = c.shift * secondWidth;
        // Vertex 8 opens the first W, as A and V use 0 to 7 and the line feed has no quad. Its
        // baseline is 38 + 4 = 42 below the first.
        ExpectNear(mesh_.vertices[8],
                   {line2Left + static_cast<float>(w.minX), static_cast<float>(w.maxY) - 42.0f});
        // Kerning pulls V towards A; without it V sits at A's advance.
        const float line1Left = c.shift * firstWidth;
        EXPECT_FLOAT_EQ(mesh_.vertices[4].x - line1Left,
                        static_cast<float>(a.advance + font_->GetKerning(U'A', U'V', 32) + v.minX));
    }
    TextLayoutSettings plain;
    plain.size = 32;
    plain.kerning = false;
    layout_.Build(*font_, "AV", plain, mesh_);
    EXPECT_FLOAT_EQ(mesh_.vertices[4].x,
                    static_cast<float>(Info(U'A', 32).advance + Info(U'V', 32).minX));
}

TEST_F(TextLayoutTest, EmptyAndMissingCharactersTakeNoRoom) {
    ASSERT_TRUE(font_);
    // Leaves a quad in the mesh, so the next call shows that Build clears old content.
    layout_.Build(*font_, "x", {}, mesh_);
    EXPECT_EQ(layout_.Build(*font_, "", {}, mesh_), Vector2(0.0f, 0.0f));
    EXPECT_EQ(mesh_.quadCount(), 0);
    EXPECT_TRUE(mesh_.indices.empty());
    // A character the face lacks neither draws nor moves the pen.
    const Vector2 with = layout_.Build(*font_,
                                       "a\xE4\xB8\xAD"
                                       "b",
                                       {}, mesh_);
    // The literal above is split because b is a hex digit and would otherwise be read as part of
    // the escape before it.
    EXPECT_EQ(mesh_.quadCount(), 2);
    const Vector2 without = layout_.Build(*font_, "ab", {}, mesh_);
    EXPECT_EQ(with, without);
    // A trailing line feed ends with an empty line.
    const Vector2 twoLines = layout_.Build(*font_, "ab\n", {}, mesh_);
    EXPECT_FLOAT_EQ(twoLines.y, 15.0f + 19.0f);
}

}  // namespace
}  // namespace engine
