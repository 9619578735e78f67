/*
 * Packs glyph bitmaps into one image by shelves, rows that fill from left to right. Allocate only
 * reserves a rect: it tries Place, then Grow and Place again, until the glyph fits or the size cap
 * stops it. Write copies the coverage into that rect afterwards. Grow and Reset change the size
 * that texture coordinates are divided by, and resizeCount_ lets a caller notice that.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <string>

#include "engine/util/Exceptions.h"

namespace engine {

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : initialSize_(initialSize), maxSize_(maxSize), width_(initialSize), height_(initialSize) {
    if (initialSize < 16 || maxSize < initialSize) {
        throw ArgumentOutOfRangeException("GlyphAtlas: sizes " + std::to_string(initialSize) +
                                          " to " + std::to_string(maxSize) + " are not valid");
    }
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

std::optional<GlyphAtlas::Rect> GlyphAtlas::Allocate(int width, int height) {
    if (width < 0 || height < 0) {
        throw ArgumentOutOfRangeException("GlyphAtlas::Allocate: size " + std::to_string(width) +
                                          "x" + std::to_string(height) + " is negative");
    }
    if (width == 0 || height == 0) return Rect{};
    // Both edges need padding, so a cap of 4096 takes glyphs up to 4094 texels a side. Testing
    // first avoids growing the atlas for a glyph that cannot fit.
    if (width + 2 * kPadding > maxSize_ || height + 2 * kPadding > maxSize_) return std::nullopt;
    while (true) {
        if (std::optional<Rect> rect = Place(width, height)) return rect;
        if (!Grow()) return std::nullopt;
    }
}

std::optional<GlyphAtlas::Rect> GlyphAtlas::Place(int width, int height) {
    const int w = width + kPadding;
    const int h = height + kPadding;
    // The lowest shelf that takes the glyph, so tall shelves stay for tall glyphs.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height >= h && shelf.x + w <= width_ && (!best || shelf.height < best->height))
            best = &shelf;
    }
    if (!best) {
        // A free texel row stays below the last shelf too.
        if (nextShelfY_ + h + kPadding > height_) return std::nullopt;
        // Starting x at kPadding keeps the left edge free, and each glyph brings its own gap on
        // the right: a 10-texel glyph lands at x = 1, the next at x = 12.
        shelves_.push_back({nextShelfY_, h, kPadding});
        nextShelfY_ += h;
        best = &shelves_.back();
        if (best->x + w > width_) return std::nullopt;
    }

    const Rect rect{best->x, best->y + kPadding, width, height};
    best->x += w;
    return rect;
}

bool GlyphAtlas::Grow() {
    // From 256x256 this gives 512x256, then 512x512. When the smaller side cannot double, the
    // larger cannot either.
    const bool wider = width_ <= height_;
    const int newWidth = wider ? width_ * 2 : width_;
    const int newHeight = wider ? height_ : height_ * 2;
    if (newWidth > maxSize_ || newHeight > maxSize_) return false;
    std::vector<std::uint8_t> grown(
        static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight), 0);
    for (int y = 0; y < height_; ++y) {
        // Rows are copied one by one because the row stride may change; rects already handed out
        // keep their x and y.
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_,
                    grown.begin() + static_cast<std::ptrdiff_t>(y) * newWidth);
    }
    pixels_ = std::move(grown);
    width_ = newWidth;
    height_ = newHeight;
    ++version_;
    ++resizeCount_;
    return true;
}

void GlyphAtlas::Write(const Rect& rect, std::span<const std::uint8_t> rows, int pitch) {
    if (rect.width == 0 || rect.height == 0) return;
    // The last row needs only rect.width bytes, not a full pitch: 3 rows of 5 at pitch 8 need 21
    // bytes.
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > width_ ||
        rect.y + rect.height > height_ || pitch < rect.width ||
        rows.size() < static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rect.height - 1) +
                          static_cast<std::size_t>(rect.width)) {
        throw ArgumentOutOfRangeException("GlyphAtlas::Write: the rows do not fit the rect");
    }
    for (int row = 0; row < rect.height; ++row) {
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(row) * pitch, rect.width,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(rect.y + row) * width_ + rect.x);
    }
    ++version_;
}

void GlyphAtlas::Reset() {
    width_ = initialSize_;
    height_ = initialSize_;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    shelves_.clear();
    nextShelfY_ = 0;
    // The counters go on instead of restarting, so a reader holding an old value still sees a
    // change.
    ++version_;
    ++resizeCount_;
}

}  // namespace engine
