#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {

// Assets by resource path: a path relative to the assets folder, '/'-separated, without a file
// extension ("levels/world1/level3"). Registered assets (prefabs, data assets, texts made in
// code) come first; otherwise a file of that name under the assets folder (then under the
// generated-assets folder) is read through the
// loader registered for its extension, or as a TextAsset. A loaded asset is kept and handed out
// again until UnloadUnusedAssets or the next runtime.
//
// Registration is process-wide. Content registers from an explicit init function called at
// start-up (static registration objects in a static library may be dropped by the linker unless
// something references their file).
class Resources {
  public:
    using Factory = std::function<std::shared_ptr<Object>()>;
    using FileLoader = std::function<std::shared_ptr<Object>(const std::string& filePath,
                                                             const std::string& name)>;

    // Return the asset at path as T, or null when there is none of that class (never throws).
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadObject(path, [](const Object& asset) {
            if constexpr (std::is_same_v<T, Object>) {
                static_cast<void>(asset);
                return true;
            } else {
                return dynamic_cast<const T*>(&asset) != nullptr;
            }
        }));
    }
    // Return whether an asset (registered or file) exists at path.
    static bool Exists(std::string_view path);

    // Register an asset factory under path; registering a path again replaces it.
    static void Register(const std::string& path, Factory factory);
    // Register a prefab builder under path; the prefab is named after the path's last part.
    static void RegisterPrefab(const std::string& path, Prefab::Builder builder);
    // Register a text made in code.
    static void RegisterText(const std::string& path, std::string text);
    static void Unregister(const std::string& path);
    // Read files with this extension ("wav", without the dot) through loader; an empty loader
    // removes the extension's loader.
    static void RegisterFileLoader(const std::string& extension, FileLoader loader);

    // Set the folder files are read from (default: the source tree's assets folder).
    static void SetAssetsRoot(std::string directory);
    static std::string assetsRoot();
    // Set the second folder files are read from, searched after the assets folder (default: the
    // build tree's generated assets, which the tools in tools/ write); empty turns it off.
    static void SetGeneratedAssetsRoot(std::string directory);
    static std::string generatedAssetsRoot();
    // Forget the loaded assets that nothing else holds.
    static void UnloadUnusedAssets();
    // Forget every loaded asset (the runtime does this when it starts and ends).
    static void ClearCache();

  private:
    static std::shared_ptr<Object> LoadObject(std::string_view path,
                                              bool (*accepts)(const Object& asset));
};

// Registers an asset when constructed; for static registration in a linked object file.
struct ResourceRegistration {
    ResourceRegistration(const std::string& path, Resources::Factory factory) {
        Resources::Register(path, std::move(factory));
    }
};

}  // namespace engine
