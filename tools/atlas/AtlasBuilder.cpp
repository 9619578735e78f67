/*
 * Turns a folder of SVG files into one PNG and a text index that says where each sprite lies in
 * it. Load must come first: it rasterizes the files into sprites_, attaching the options read from
 * sprites.txt. Write then has Pack choose the atlas size and store a place in each sprite, and
 * copies the pixels there. The steps stop at the first failure they detect, leave a message in
 * error_ and return false.
 */
#include "AtlasBuilder.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace atlas {
namespace {

namespace fs = std::filesystem;

// Transparent pixels between sprites, so filtering never blends a neighbour in.
constexpr int kPadding = 2;
constexpr int kMaxAtlasSize = 4096;
// Sprites are at most a few tiles of 140 pixels; larger sizes are a broken source.
constexpr int kMaxSpriteSize = 2048;

// Names end up in the space-separated index, where a space would shift the fields after it. The
// cast is needed because std::isalnum is undefined for negative values, which a non-ASCII char can
// have.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
    });
}

}  // namespace

bool AtlasBuilder::ReadOptions(const std::string& file,
                               std::map<std::string, SpriteOptions>& options) {
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        SpriteOptions o;
        if (!(fields >> name >> o.pivotX >> o.pivotY)) {
            error_ = file + ":" + std::to_string(number) +
                     ": expected '<name> <pivot x> <pivot y> [<left> <right> <top> <bottom>]'";
            return false;
        }
        // Borders are all or nothing: "hero 0.5 0" keeps the four zeros, "hero 0.5 0 4 4 8 8" sets
        // them, and "hero 0.5 0 4" is refused because right cannot be read.
        if (fields >> o.left) {
            if (!(fields >> o.right >> o.top >> o.bottom) || o.left < 0 || o.right < 0 ||
                o.top < 0 || o.bottom < 0) {
                error_ = file + ":" + std::to_string(number) + ": borders need four sizes >= 0";
                return false;
            }
        }
        // A later line for the same name replaces the earlier one.
        options[name] = o;
    }
    return true;
}

bool AtlasBuilder::Rasterize(const std::string& file, SpriteImage& image) {
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &failure);
    if (handle == nullptr) {
        error_ = file + ": not a readable SVG (" +
                 (failure != nullptr ? failure->message : "unknown error") + ")";
        if (failure != nullptr) g_error_free(failure);
        return false;
    }
    gdouble width = 0;
    gdouble height = 0;
    // The call fails when the document gives no size that converts to pixels, such as a
    // percentage. The range is tested before rounding, so the rounded sides also lie within 1 to
    // 2048.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width < 1 ||
        height < 1 || width > kMaxSpriteSize || height > kMaxSpriteSize) {
        error_ = file + ": needs a width and height in pixels from 1 to 2048";
        g_object_unref(handle);
        return false;
    }
    image.width = static_cast<int>(std::lround(width));
    image.height = static_cast<int>(std::lround(height));
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    // The viewport uses the rounded size, so a drawing 20.6 wide is fitted to the 21 pixels of its
    // image.
    const RsvgRectangle viewport{0, 0, static_cast<double>(image.width),
                                 static_cast<double>(image.height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure) != 0;
    // The context and the handle are done with on both paths from here; the surface must live
    // until its pixels are copied.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        error_ = file + ": cannot be drawn (" +
                 (failure != nullptr ? failure->message : "unknown error") + ")";
        if (failure != nullptr) g_error_free(failure);
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    // Cairo keeps premultiplied native-endian ARGB; the atlas is straight RGBA.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        // Rows are found by the stride cairo reports. Reading whole 32-bit values puts alpha in
        // the top byte whatever the machine's byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff;
            unsigned g = (p >> 8) & 0xff;
            unsigned b = p & 0xff;
            // Dividing by alpha undoes the premultiplication. Opaque pixels need no change, and
            // alpha 0 would divide by zero. Adding a / 2 rounds to nearest: a stored red of 64 at
            // alpha 128 gives (16320 + 64) / 128 = 128. The cap holds the result in a byte should
            // a colour exceed its alpha.
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            unsigned char* out = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            out[0] = static_cast<unsigned char>(r);
            out[1] = static_cast<unsigned char>(g);
            out[2] = static_cast<unsigned char>(b);
            out[3] = static_cast<unsigned char>(a);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

bool AtlasBuilder::Load(const std::string& folder) {
    std::error_code failure;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end;
         it.increment(failure)) {
        if (it->path().extension() == ".svg") files.push_back(it->path());
    }
    if (failure) {
        error_ = folder + ": cannot be read (" + failure.message() + ")";
        return false;
    }
    // Directory order is unspecified; sorting fixes the order in which sprites are packed and
    // listed.
    std::sort(files.begin(), files.end());
    std::map<std::string, SpriteOptions> options;
    const fs::path optionsFile = fs::path(folder) / "sprites.txt";
    if (fs::exists(optionsFile) && !ReadOptions(optionsFile.string(), options)) return false;
    for (const fs::path& file : files) {
        SpriteImage image;
        // Just the last extension is removed, so "hero.idle.svg" becomes the sprite "hero.idle".
        image.name = file.stem().string();
        if (!ValidName(image.name)) {
            error_ = file.string() + ": sprite names use letters, digits, '_', '-' and '.'";
            return false;
        }
        if (!Rasterize(file.string(), image)) return false;
        if (const auto found = options.find(image.name); found != options.end()) {
            image.options = found->second;
            // Used options are taken out, so whatever is left after the loop names a sprite that
            // has no SVG and is reported as an error.
            options.erase(found);
        }
        sprites_.push_back(std::move(image));
    }
    if (!options.empty()) {
        error_ = optionsFile.string() + ": no SVG for '" + options.begin()->first + "'";
        return false;
    }
    if (sprites_.empty()) {
        error_ = folder + ": no SVG files";
        return false;
    }
    return true;
}

bool AtlasBuilder::Pack(int& width, int& height) {
    // Tries square targets from 128 up to 4096, doubling each time, and takes the first that holds
    // all the sprites.
    for (int size = 128; size <= kMaxAtlasSize; size *= 2) {
        std::vector<stbrp_rect> rects(sprites_.size());
        for (std::size_t i = 0; i < sprites_.size(); ++i) {
            rects[i].id = static_cast<int>(i);
            // The padding is reserved to the right and below: a 100 x 50 sprite takes 102 x 52,
            // and its own pixels start at the corner of that space.
            rects[i].w = sprites_[i].width + kPadding;
            rects[i].h = sprites_[i].height + kPadding;
        }
        // With one node per pixel of width, stb_rect_pack need not round widths up to coarser
        // steps.
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(size));
        stbrp_context context;
        stbrp_init_target(&context, size, size, nodes.data(), static_cast<int>(nodes.size()));
        if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 0) continue;
        height = 0;
        for (const stbrp_rect& r : rects) {
            sprites_[static_cast<std::size_t>(r.id)].x = r.x;
            sprites_[static_cast<std::size_t>(r.id)].y = r.y;
            height = std::max(height, r.y + r.h);
        }
        width = size;
        // The atlas keeps power-of-two sides; the unused top part is cut off.
        int rounded = 1;
        // Sprites ending at row 200 of a 512 target give a 512 x 256 atlas. The result cannot
        // exceed size, itself a power of two no smaller than height.
        while (rounded < height)
            rounded *= 2;
        height = rounded;
        return true;
    }
    error_ = "the sprites do not fit a 4096 x 4096 atlas";
    return false;
}

bool AtlasBuilder::Write(const std::string& outFolder, const std::string& name) {
    int width = 0;
    int height = 0;
    if (!Pack(width, height)) return false;
    // Starts fully transparent, which is what the padding and unused areas stay.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    for (const SpriteImage& s : sprites_) {
        for (int y = 0; y < s.height; ++y) {
            // Copied by rows because an atlas row is longer than a sprite row. In a 256 wide
            // atlas, a sprite at x 10, y 5 starts at byte (5 * 256 + 10) * 4 = 5160.
            std::copy_n(&s.rgba[static_cast<std::size_t>(y) * s.width * 4], s.width * 4,
                        &pixels[(static_cast<std::size_t>(s.y + y) * width + s.x) * 4]);
        }
    }
    std::error_code failure;
    fs::create_directories(outFolder, failure);
    const std::string image = name + ".atlas.png";
    const std::string imagePath = (fs::path(outFolder) / image).string();
    if (stbi_write_png(imagePath.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        error_ = imagePath + ": cannot be written";
        return false;
    }
    const std::string indexPath = (fs::path(outFolder) / (name + ".atlas")).string();
    std::ofstream index(indexPath);
    // The index holds the image's file name without its folder, so the two files can be moved
    // together.
    index << "atlas 1 " << image << ' ' << width << ' ' << height << '\n';
    for (const SpriteImage& s : sprites_) {
        const SpriteOptions& o = s.options;
        index << "sprite " << s.name << ' ' << s.x << ' ' << s.y << ' ' << s.width << ' '
              << s.height << ' ' << o.pivotX << ' ' << o.pivotY << ' ' << o.left << ' ' << o.right
              << ' ' << o.top << ' ' << o.bottom << '\n';
    }
    // A failed open leaves the stream in an error state that the writes do not clear, so it shows
    // here. The PNG has already been written by then.
    if (!index) {
        error_ = indexPath + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace atlas
