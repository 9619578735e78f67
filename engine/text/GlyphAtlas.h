#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// A glyph texture kept on the CPU: one coverage byte per texel, rows from v = 0 upwards, so
// row 0 is the first row a renderer uploads. Glyphs are packed on shelves; when the atlas is
// full it doubles its smaller side, keeping every glyph's texel position, up to a size cap.
// The version changes with every change of pixels or size, so a renderer knows when to upload.
class GlyphAtlas {
  public:
    // Texels kept free around each glyph, so filtering never reads a neighbour.
    static constexpr int kPadding = 1;

    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // An empty atlas of initialSize squared that may grow to maxSize squared (powers of two
    // are not required; sizes below 16 raise ArgumentOutOfRangeException).
    explicit GlyphAtlas(int initialSize = 256, int maxSize = 4096);

    // Find room for a width x height glyph, growing if need be; nullopt when it does not fit
    // even at the size cap. A glyph without texels gets an empty rect at the origin.
    std::optional<Rect> Allocate(int width, int height);
    // Copy a glyph's coverage rows (pitch bytes apart) into its rect.
    void Write(const Rect& rect, std::span<const std::uint8_t> rows, int pitch);
    // Empty the atlas at its initial size.
    void Reset();

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int maxSize() const noexcept { return maxSize_; }
    std::span<const std::uint8_t> pixels() const noexcept { return pixels_; }
    std::uint8_t At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
    std::uint64_t version() const noexcept { return version_; }
    // Return how many times the atlas grew or was reset since it was made.
    int resizeCount() const noexcept { return resizeCount_; }

  private:
    struct Shelf {
        int y;
        int height;
        int x;  // first free texel
    };

    std::optional<Rect> Place(int width, int height);
    bool Grow();

    std::vector<std::uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int initialSize_;
    int maxSize_;
    int width_;
    int height_;
    int nextShelfY_ = 0;
    std::uint64_t version_ = 1;
    int resizeCount_ = 0;
};

}  // namespace engine
