#pragma once

#include <map>
#include <string>
#include <vector>

namespace atlas {

// How one sprite is placed, from the folder's sprites.txt (defaults: centred, no borders).
struct SpriteOptions {
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// A rasterized sprite waiting to be packed.
struct SpriteImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // rows top first, straight alpha
    SpriteOptions options;
    int x = 0;  // place in the atlas after packing
    int y = 0;
};

// Builds one sprite collection: every <name>.svg of a folder rasterized at its own size,
// packed into one atlas PNG, with an index of names, places, pivots and slice borders.
// Sources are read in name order and packed deterministically, so the output bytes depend on
// the sources only.
class AtlasBuilder {
  public:
    // Read the folder; false with `error` naming the file that failed.
    bool Load(const std::string& folder);
    // Pack and write <out>/<name>.atlas and <out>/<name>.atlas.png.
    bool Write(const std::string& outFolder, const std::string& name);
    const std::string& error() const { return error_; }
    const std::vector<SpriteImage>& sprites() const { return sprites_; }

  private:
    bool ReadOptions(const std::string& file, std::map<std::string, SpriteOptions>& options);
    bool Rasterize(const std::string& file, SpriteImage& image);
    bool Pack(int& width, int& height);

    std::vector<SpriteImage> sprites_;
    std::string error_;
};

}  // namespace atlas
