// Reads any bytes as a sprite index with its atlas image, or as a PNG alone: the first byte's bit
// 0 chooses the PNG alone, the second where the rest splits into the index and the image. A
// refused input gives null; a collection that reads holds only sprites inside its atlas, found by
// name; a PNG that loads has its pixels, and written out again loads as the same pixels.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/Texture2D.h"
#include "engine/resource/Resources.h"
#include "engine/sprite/SpriteCollection.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzTree.h"

using orvo::fuzz::FuzzFolder;
using orvo::fuzz::FuzzTree;

namespace {

bool InUnit(float value) {
    return value >= 0.0f && value <= 1.0f;
}

void CheckCollection(const engine::SpriteCollection& collection) {
    const auto& texture = collection.texture();
    if (texture == nullptr) FuzzTree::Fail("a collection without its atlas");
    for (int id = 0; id < collection.spriteCount(); ++id) {
        const engine::SpriteDefinition& sprite = collection.definition(id);
        const engine::Rect& uv = sprite.uv;
        if (!InUnit(uv.x) || !InUnit(uv.y) || !InUnit(uv.x + uv.width) ||
            !InUnit(uv.y + uv.height) || !(uv.width > 0.0f) || !(uv.height > 0.0f))
            FuzzTree::Fail("sprite " + std::to_string(id) + " lies outside its atlas");
        if (!(sprite.pixelSize.x > 0.0f) || sprite.pixelSize.x > texture->width() ||
            !(sprite.pixelSize.y > 0.0f) || sprite.pixelSize.y > texture->height())
            FuzzTree::Fail("sprite " + std::to_string(id) + " has a size outside its atlas");
        for (const float value : {sprite.pivot.x, sprite.pivot.y, sprite.borders.x,
                                  sprite.borders.y, sprite.borders.z, sprite.borders.w}) {
            if (!std::isfinite(value)) FuzzTree::Fail("a sprite with a non-finite setting");
        }
        const int found = collection.GetSpriteIdByName(sprite.name, -1);
        if (found < 0 || found > id || collection.definition(found).name != sprite.name)
            FuzzTree::Fail("sprite '" + sprite.name + "' is not found by its name");
    }
}

void WritePng(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

void CheckPng(const engine::Texture2D& texture) {
    const int width = texture.width();
    const int height = texture.height();
    if (width < 1 || height < 1) FuzzTree::Fail("a texture of no size");
    if (texture.pixels().size() != static_cast<std::size_t>(width) * height)
        FuzzTree::Fail("a texture without all its pixels");
    std::string bytes;
    stbi_flip_vertically_on_write(1);  // rows are kept bottom first
    if (stbi_write_png_to_func(WritePng, &bytes, width, height, 4, texture.pixels().data(),
                               width * 4) == 0)
        FuzzTree::Fail("the texture cannot be written as a PNG");
    const std::filesystem::path file = FuzzFolder::Path() / "written.png";
    FuzzFolder::Write(file, bytes);
    const auto reread = engine::Texture2D::LoadPng(file.string(), "written");
    if (reread == nullptr) FuzzTree::Fail("a written PNG does not load");
    if (reread->width() != width || reread->height() != height ||
        !std::equal(reread->pixels().begin(), reread->pixels().end(), texture.pixels().begin(),
                    [](engine::Color32 a, engine::Color32 b) {
                        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
                    }))
        FuzzTree::Fail("written and loaded, the PNG's pixels differ");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    FuzzFolder::Path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::filesystem::path image = FuzzFolder::Path() / "atlas.png";
    if ((data[0] & 1) != 0) {
        FuzzFolder::Write(image, rest);
        if (const auto texture = engine::Texture2D::LoadPng(image.string(), "fuzz"))
            CheckPng(*texture);
        return 0;
    }
    const std::size_t split = rest.size() * data[1] / 255;
    const std::filesystem::path index = FuzzFolder::Path() / "fuzz.atlas";
    FuzzFolder::Write(index, rest.substr(0, split));
    FuzzFolder::Write(image, rest.substr(split));
    if (const auto collection = engine::SpriteCollection::ReadIndex(index.string(), "fuzz"))
        CheckCollection(*collection);
    // The collection's material holds the sprite shader from the resource cache.
    engine::Resources::ClearCache();
    return 0;
}
