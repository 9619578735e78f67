/*
 * Reads sprite collections from a text index and looks sprites up by name or id. Load goes through
 * the resource system, with ReadIndex registered as the loader for atlas files. ReadIndex checks
 * records as it goes and gives up at the first bad one, so a collection is made from a whole index
 * or not at all. The constructor then builds the name table and the shared material; sprites and
 * ids do not change afterwards.
 */
#include "engine/sprite/SpriteCollection.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Bounds for index files, which are outside input like any asset file.
constexpr std::size_t kMaxSprites = 65536;
constexpr std::size_t kMaxNameLength = 256;
constexpr std::size_t kMaxLineLength = 1024;
constexpr int kIndexVersion = 1;

std::shared_ptr<Object> LoadIndexFile(const std::string& filePath, const std::string& name) {
    return SpriteCollection::ReadIndex(filePath, name);
}

// Logs only; each caller ends the load itself by returning null.
bool Fail(const std::string& filePath, int line, const std::string& why) {
    Debug::LogError("Sprite index '" + filePath + "' line " + std::to_string(line) + ": " + why);
    return false;
}

}  // namespace

SpriteCollection::SpriteCollection(std::string name, std::shared_ptr<Texture2D> texture,
                                   std::vector<SpriteDefinition> sprites)
    : Object(std::move(name)), texture_(std::move(texture)), sprites_(std::move(sprites)) {
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        ids_.emplace(sprites_[i].name, static_cast<int>(i));  // the first of a name wins
    // Without the shader the collection is still made, but material_ stays null.
    if (auto shader = Shader::Find("Sprites/Default")) {
        // The name parameter was moved from above, so the name is read back from the base class.
        material_ = std::make_shared<Material>(std::move(shader), this->name());
        material_->SetMainTexture(texture_);
    }
}

SpriteCollection::~SpriteCollection() = default;

std::shared_ptr<SpriteCollection> SpriteCollection::Load(std::string_view name) {
    static std::once_flag registered;
    // The loader must be known before the first lookup; call_once registers it a single time even
    // when several threads load at once.
    std::call_once(registered, [] { Resources::RegisterFileLoader("atlas", LoadIndexFile); });
    auto collection = Resources::Load<SpriteCollection>("sprites/" + std::string(name));
    if (!collection) Debug::LogError("Sprite collection '" + std::string(name) + "' not found");
    return collection;
}

// The index is plain text, one record a line:
//   atlas 1 <atlas file name> <width> <height>
//   sprite <name> <x> <y> <w> <h> <pivot x> <pivot y> <left> <right> <top> <bottom>
// with x, y from the atlas's top left in pixels and the pivot as fractions from bottom left.
std::shared_ptr<SpriteCollection> SpriteCollection::ReadIndex(const std::string& filePath,
                                                              const std::string& name) {
    std::ifstream in(filePath);
    if (!in) {
        Debug::LogError("Sprite index '" + filePath + "' cannot be read");
        return nullptr;
    }
    std::string line;
    int lineNumber = 0;
    std::shared_ptr<Texture2D> texture;
    std::vector<SpriteDefinition> sprites;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.size() > kMaxLineLength) {
            Fail(filePath, lineNumber, "longer than 1024 characters");
            return nullptr;
        }
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "atlas") {
            int version = 0;
            std::string image;
            int width = 0;
            int height = 0;
            // The last test refuses a second atlas line, since sprites already read were measured
            // against the first.
            if (!(fields >> version >> image >> width >> height) || version != kIndexVersion ||
                texture) {
                Fail(filePath, lineNumber, "expected one 'atlas 1 <file> <width> <height>'");
                return nullptr;
            }
            const auto imagePath = std::filesystem::path(filePath).parent_path() / image;
            // Tested before the path is used to open anything. A name with a slash or two dots in
            // a row is refused, even one like a..png.
            if (image.find('/') != std::string::npos || image.find("..") != std::string::npos) {
                Fail(filePath, lineNumber, "the atlas must sit beside the index");
                return nullptr;
            }
            texture = Texture2D::LoadPng(imagePath.string(), name);
            if (!texture) return nullptr;
            // Regions are given in pixels of the stated size, so an image of another size would
            // put them in the wrong place.
            if (texture->width() != width || texture->height() != height) {
                Fail(filePath, lineNumber,
                     "the atlas is not " + std::to_string(width) + "x" + std::to_string(height));
                return nullptr;
            }
        } else if (kind == "sprite") {
            if (!texture) {
                Fail(filePath, lineNumber, "a sprite before the atlas line");
                return nullptr;
            }
            SpriteDefinition sprite;
            float x = 0, y = 0, w = 0, h = 0;
            // Fields are split at blanks, so a sprite name cannot contain any; words after the
            // last number are not read.
            if (!(fields >> sprite.name >> x >> y >> w >> h >> sprite.pivot.x >> sprite.pivot.y >>
                  sprite.borders.x >> sprite.borders.y >> sprite.borders.z >> sprite.borders.w)) {
                Fail(filePath, lineNumber, "expected a name and 10 numbers");
                return nullptr;
            }
            const auto tw = static_cast<float>(texture->width());
            const auto th = static_cast<float>(texture->height());
            // A region may touch the atlas edge but not cross it. Sizes above zero matter later as
            // well: SlicedSprite divides by pixelSize.
            if (sprite.name.size() > kMaxNameLength || x < 0 || y < 0 || w <= 0 || h <= 0 ||
                x + w > tw || y + h > th) {
                Fail(filePath, lineNumber,
                     "sprite '" + sprite.name.substr(0, 64) + "' lies outside the atlas");
                return nullptr;
            }
            if (sprites.size() >= kMaxSprites) {
                Fail(filePath, lineNumber, "more than 65536 sprites");
                return nullptr;
            }
            sprite.pixelSize = {w, h};
            // The file counts y down from the top, texture coordinates count up from the bottom.
            // In an atlas 1024 high, y = 100 and h = 140 give (1024 - 100 - 140) / 1024 =
            // 0.765625.
            sprite.uv = {x / tw, (th - y - h) / th, w / tw, h / th};
            sprites.push_back(std::move(sprite));
        } else if (kind[0] != '#') {
            // Lines whose first word starts with '#' pass through as comments.
            Fail(filePath, lineNumber, "unknown record '" + kind.substr(0, 32) + "'");
            return nullptr;
        }
    }
    // An index with an atlas but no sprites is accepted; an empty file ends here.
    if (!texture) {
        Fail(filePath, lineNumber, "no atlas line");
        return nullptr;
    }
    // The order of the sprite lines sets the ids, the first being 0.
    return std::make_shared<SpriteCollection>(name, std::move(texture), std::move(sprites));
}

// With the declared default of 0 a missing name looks like the first sprite; pass -1 to tell them
// apart.
int SpriteCollection::GetSpriteIdByName(std::string_view name, int defaultValue) const {
    const auto found = ids_.find(std::string(name));
    return found != ids_.end() ? found->second : defaultValue;
}

// The reference points into the collection, so it must not outlive it.
const SpriteDefinition& SpriteCollection::definition(int id) const {
    if (!IsValidSpriteId(id))
        throw IndexOutOfRangeException("Sprite collection '" + name() + "' has no sprite id " +
                                       std::to_string(id));
    return sprites_[static_cast<std::size_t>(id)];
}

}  // namespace engine
