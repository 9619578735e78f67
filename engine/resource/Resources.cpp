/*
 * Finds, makes and caches assets by a relative path without extension. LoadObject tries a
 * registered factory first, then a file under the source root, then one under the generated root;
 * the file's extension picks the loader, with plain text as the fallback. Registering or
 * unregistering a path drops its cache entry, and changing a root clears the whole cache, so the
 * next load makes the asset afresh. The registry and the cache are shared by every call and take
 * no lock, so calls must not overlap between threads.
 */
#include "engine/resource/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/resource/TextAsset.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Resource paths come from data too (level documents name their assets): bounded, relative,
// and unable to step out of the assets folder.
constexpr std::size_t kMaxPathLength = 1024;
// Larger files are not assets of this game; refusing them keeps a stray path from reading a
// disk image into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// Loader keys carry no leading dot: "glsl", not ".glsl".
struct Registry {
    std::unordered_map<std::string, Resources::Factory> factories;
    std::unordered_map<std::string, Resources::FileLoader> loaders;  // by extension
    std::string root = BLOCKTIME_SOURCE_DIR "/assets";
    // Assets the build tools make (atlases, rendered sounds); searched after the source root.
    std::string generatedRoot = BLOCKTIME_GENERATED_ASSETS_DIR;
};

Registry& Entries() {
    static Registry registry;
    return registry;
}

// Two slots, because one path can have both a factory and a file that give different types; a
// request that the registered asset does not satisfy can still be met by the file.
struct Cached {
    std::shared_ptr<Object> registered;
    std::shared_ptr<Object> file;
};

std::unordered_map<std::string, Cached>& Cache() {
    static std::unordered_map<std::string, Cached> cache;
    return cache;
}

bool IsSafePath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength || path.front() == '/') return false;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught: in "a/" the second round starts at index
    // 2, the size, finds an empty part and refuses the path. "a/b" ends after "b" with start at 4.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    // A backslash separates folders on some platforms, and a zero byte would cut the path short in
    // calls that take C strings.
    return path.find('\\') == std::string_view::npos && path.find('\0') == std::string_view::npos;
}

// Return the file for the resource path under root: the first, by name, of the regular files in
// its folder whose name without extension is the path's last part.
fs::path FindFileIn(const std::string& root, std::string_view path) {
    if (root.empty()) return {};
    const fs::path relative{std::string(path)};
    const fs::path folder = fs::path(root) / relative.parent_path();
    // The last part is compared whole with each file's stem, which loses only its final extension,
    // so "music.v1" matches "music.v1.ogg".
    const std::string stem = relative.filename().string();
    std::error_code error;
    std::vector<fs::path> matches;
    // The error_code overloads make a missing folder yield no matches instead of throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().stem() == stem && it->path().has_extension() && it->is_regular_file(error))
            matches.push_back(it->path());
    }
    if (matches.empty()) return {};
    // Directories are listed in no fixed order; taking the smallest path makes the choice
    // repeatable, with "hero.glsl" ahead of "hero.png".
    return *std::min_element(matches.begin(), matches.end());
}

// The source root wins, so a hand-made file can stand in for a generated one.
fs::path FindFile(std::string_view path) {
    fs::path file = FindFileIn(Entries().root, path);
    return file.empty() ? FindFileIn(Entries().generatedRoot, path) : file;
}

std::shared_ptr<Object> ReadTextFile(const fs::path& file, const std::string& name) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    // Exactly 67108864 bytes still passes; the test comes before the string is allocated.
    if (error || size > kMaxFileBytes) {
        Debug::LogError("Resource file '" + file.string() + "' cannot be read" +
                        (error ? "" : " (larger than 64 MiB)"));
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::string contents(static_cast<std::size_t>(size), '\0');
    if (!in.read(contents.data(), static_cast<std::streamsize>(size))) {
        Debug::LogError("Resource file '" + file.string() + "' cannot be read");
        return nullptr;
    }
    return std::make_shared<TextAsset>(name, std::move(contents));
}

std::shared_ptr<Object> LoadFile(std::string_view path) {
    const fs::path file = FindFile(path);
    if (file.empty()) return nullptr;
    const std::string name = file.stem().string();
    // Drops the dot, so ".png" looks up "png". substr(1) cannot go out of range because FindFileIn
    // only matches files that have an extension.
    std::string extension = file.extension().string().substr(1);
    const auto& loaders = Entries().loaders;
    const auto loader = loaders.find(extension);
    if (loader == loaders.end()) return ReadTextFile(file, name);
    return loader->second(file.string(), name);
}

// Loading never throws: a failing factory or loader logs and gives null.
template <class Fn>
std::shared_ptr<Object> MakeLogged(std::string_view path, Fn&& make) {
    try {
        return make();
    } catch (const std::exception& exception) {
        Debug::LogError("Resource '" + std::string(path) + "' failed to load");
        Debug::LogException(exception);
    } catch (...) {
        Debug::LogError("Resource '" + std::string(path) +
                        "' failed to load: its maker threw something that is no exception");
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Object> Resources::LoadObject(std::string_view path,
                                              bool (*accepts)(const Object& asset)) {
    if (!IsSafePath(path)) {
        Debug::LogError("Resource path '" + std::string(path.substr(0, 200)) + "' is not valid");
        return nullptr;
    }
    const std::string key(path);
    // Creates an empty entry for a new path and holds a reference to it while the factory or
    // loader runs. Nested loads of other paths may grow the map without moving it, but a maker
    // must not erase this entry, as Register or Unregister of the same path, UnloadUnusedAssets,
    // ClearCache or a change of root would.
    Cached& cached = Cache()[key];
    // Only a made asset fills the slot, so a factory that failed is run again at the next load.
    if (!cached.registered) {
        const auto& factories = Entries().factories;
        const auto factory = factories.find(key);
        if (factory != factories.end() && factory->second)
            cached.registered = MakeLogged(path, factory->second);
    }
    // The type is checked after caching. An asset that is refused stays in its slot, ready for a
    // later request that accepts it, and the search goes on to the file.
    if (cached.registered && accepts(*cached.registered)) return cached.registered;
    if (!cached.file) cached.file = MakeLogged(path, [&] { return LoadFile(path); });
    if (cached.file && accepts(*cached.file)) return cached.file;
    return nullptr;
}

// Looks without loading, so true does not promise that the factory or loader will succeed. An
// empty factory counts as none, as it does in LoadObject.
bool Resources::Exists(std::string_view path) {
    if (!IsSafePath(path)) return false;
    const auto& factories = Entries().factories;
    const auto factory = factories.find(std::string(path));
    return (factory != factories.end() && factory->second) || !FindFile(path).empty();
}

void Resources::Register(const std::string& path, Factory factory) {
    if (!IsSafePath(path))
        throw ArgumentException("Resources::Register: '" + path + "' is not a valid resource path");
    Entries().factories[path] = std::move(factory);
    // Drops both slots, so the new factory is used at the next load; callers that already hold the
    // old asset keep it.
    Cache().erase(path);
}

void Resources::RegisterPrefab(const std::string& path, Prefab::Builder builder) {
    // The asset is named after the last part: "enemies/bat" gives "bat". Without a slash rfind
    // returns npos, and npos + 1 wraps to 0, which takes the whole path.
    const std::string name = path.substr(path.rfind('/') + 1);
    Register(path, [name, builder = std::move(builder)] {
        return std::make_shared<Prefab>(name, builder);
    });
}

void Resources::RegisterText(const std::string& path, std::string text) {
    const std::string name = path.substr(path.rfind('/') + 1);
    // The factory keeps its own text and passes it on without moving it out, because it may run
    // again once the cache has let the asset go.
    Register(path,
             [name, text = std::move(text)] { return std::make_shared<TextAsset>(name, text); });
}

void Resources::Unregister(const std::string& path) {
    Entries().factories.erase(path);
    Cache().erase(path);
}

// Assets already in the cache stay as they were made, so a loader belongs in place before the
// first load of its extension.
void Resources::RegisterFileLoader(const std::string& extension, FileLoader loader) {
    // An empty loader kept in the table would fail every file of its extension.
    if (!loader) {
        Entries().loaders.erase(extension);
        return;
    }
    Entries().loaders[extension] = std::move(loader);
}

void Resources::SetAssetsRoot(std::string directory) {
    Entries().root = std::move(directory);
    ClearCache();
}

std::string Resources::assetsRoot() {
    return Entries().root;
}

void Resources::SetGeneratedAssetsRoot(std::string directory) {
    Entries().generatedRoot = std::move(directory);
    ClearCache();
}

std::string Resources::generatedAssetsRoot() {
    return Entries().generatedRoot;
}

// A use count of 1 means the cache is the last owner. An asset held only by another cached one can
// outlast this pass if it is visited first, and goes in the next pass.
void Resources::UnloadUnusedAssets() {
    for (auto it = Cache().begin(); it != Cache().end();) {
        Cached& cached = it->second;
        if (cached.registered.use_count() == 1) cached.registered.reset();
        if (cached.file.use_count() == 1) cached.file.reset();
        // erase returns the following element, which must be taken because the erased iterator is
        // no longer valid. Entries left empty by failed loads are removed here too.
        it = !cached.registered && !cached.file ? Cache().erase(it) : std::next(it);
    }
}

// Assets in use elsewhere live on, but the next load of their path makes a new object, so two
// copies can exist at once.
void Resources::ClearCache() {
    Cache().clear();
}

}  // namespace engine
