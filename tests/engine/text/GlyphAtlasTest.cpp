/*
 * Packs rectangles into an atlas that starts small and grows up to a cap, and checks what callers
 * of GlyphAtlas may rely on. The path is Allocate for a place, Write to fill it and At to read
 * texels back. Rectangles handed out before a growth stay valid afterwards, while Reset returns to
 * the starting size. A glyph that doesn't fit comes back as an empty optional, whereas impossible
 * sizes and writes throw.
 */
#include "engine/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Counts a gap smaller than the padding as an overlap. With a padding of 1, a glyph at x 1 and 7
// wide clashes with one at x 8 but not with one at x 9.
bool Overlap(const GlyphAtlas::Rect& a, const GlyphAtlas::Rect& b) {
    // Padded by one texel on each side: glyphs may not even touch.
    return a.x < b.x + b.width + GlyphAtlas::kPadding &&
           b.x < a.x + a.width + GlyphAtlas::kPadding &&
           a.y < b.y + b.height + GlyphAtlas::kPadding &&
           b.y < a.y + a.height + GlyphAtlas::kPadding;
}

TEST(GlyphAtlasTest, GlyphsNeverOverlapAndGrowthKeepsTheirTexels) {
    GlyphAtlas atlas(32, 256);
    std::vector<GlyphAtlas::Rect> rects;
    std::vector<std::uint8_t> values;
    const std::uint64_t firstVersion = atlas.version();
    for (int i = 0; i < 120; ++i) {
        const int w = 3 + (i * 7) % 13;
        const int h = 4 + (i * 5) % 11;
        const auto rect = atlas.Allocate(w, h);
        ASSERT_TRUE(rect.has_value()) << i;
        // Runs from 1 to 120, so a value marks one glyph and can't be mistaken for the 0 of the
        // padding.
        const auto value = static_cast<std::uint8_t>(1 + i);
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h), value);
        atlas.Write(*rect, pixels, w);
        rects.push_back(*rect);
        values.push_back(value);
    }
    EXPECT_GT(atlas.resizeCount(), 0);
    EXPECT_GT(atlas.version(), firstVersion);
    EXPECT_LE(atlas.width(), 256);
    EXPECT_LE(atlas.height(), 256);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const auto& r = rects[i];
        ASSERT_GE(r.x, GlyphAtlas::kPadding);
        ASSERT_GE(r.y, GlyphAtlas::kPadding);
        ASSERT_LE(r.x + r.width + GlyphAtlas::kPadding, atlas.width());
        ASSERT_LE(r.y + r.height + GlyphAtlas::kPadding, atlas.height());
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            ASSERT_FALSE(Overlap(r, rects[j])) << i << " and " << j;
        // Written before the atlas grew, read after: still there.
        EXPECT_EQ(atlas.At(r.x, r.y), values[i]);
        // The far corner can show a copy made with the wrong row width, which the first texel
        // alone could miss.
        EXPECT_EQ(atlas.At(r.x + r.width - 1, r.y + r.height - 1), values[i]);
        EXPECT_EQ(atlas.At(r.x - 1, r.y), 0);
    }
}

TEST(GlyphAtlasTest, TheCapIsHeldAndResetEmpties) {
    GlyphAtlas atlas(16, 32);
    EXPECT_FALSE(atlas.Allocate(40, 4).has_value());  // wider than the cap
    int placed = 0;
    // Stops at the first empty optional; growth from 16 to the cap of 32 happens inside the loop.
    while (atlas.Allocate(7, 7))
        ++placed;
    EXPECT_EQ(placed, 9);  // (32 - 1) / (7 + 1) = 3 glyphs a side, each with its padding
    EXPECT_EQ(atlas.width(), 32);
    EXPECT_EQ(atlas.height(), 32);
    // A glyph without texels always fits and takes no room.
    const auto empty = atlas.Allocate(0, 9);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->width, 0);

    atlas.Reset();
    EXPECT_EQ(atlas.width(), 16);
    EXPECT_TRUE(atlas.Allocate(7, 7).has_value());
}

TEST(GlyphAtlasTest, BadSizesAndWritesAreRefused) {
    EXPECT_THROW(GlyphAtlas(8, 64), ArgumentOutOfRangeException);
    EXPECT_THROW(GlyphAtlas(64, 32), ArgumentOutOfRangeException);
    GlyphAtlas atlas(16, 16);
    EXPECT_THROW(atlas.Allocate(-1, 3), ArgumentOutOfRangeException);
    const auto rect = atlas.Allocate(4, 4);
    ASSERT_TRUE(rect.has_value());
    const std::vector<std::uint8_t> tooFew(10, 1);
    EXPECT_THROW(atlas.Write(*rect, tooFew, 4), ArgumentOutOfRangeException);
    // The buffer holds the 16 texels needed, so it is the rectangle that is refused: 14 + 4 = 18
    // lies past the edge at 16.
    EXPECT_THROW(atlas.Write({14, 14, 4, 4}, std::vector<std::uint8_t>(16, 1), 4),
                 ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace engine
