#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/util/Event.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// Loads, creates, merges and unloads scenes of the running runtime. Scenes are registered
// builders: code that creates a scene's objects (GameObject::Create and Instantiate put them
// in the scene being built); all of them wake once the builder is done.
class SceneManager {
  public:
    using SceneBuilder = std::function<void(Scene scene)>;

    // Registration (process-wide, kept across runtimes).
    // Register a scene builder under a name; its build index is the registration order.
    // Registering a name again replaces the builder and keeps the index.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool IsSceneRegistered(std::string_view name);
    static void UnregisterScene(std::string_view name);

    // Loading and unloading.
    // Start loading a registered scene. From now on the scene can be found by name and reads as
    // not loaded; it is built on a later frame, its objects wake, then sceneLoaded is raised and
    // the operation completes. Single mode first unloads every
    // loaded scene except the persistent one. An unknown name logs an error and returns null.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Start unloading a loaded scene; on a later frame its objects are destroyed, sceneUnloaded
    // is raised and the operation completes. Invalid scenes raise ArgumentException; the
    // persistent scene and scenes already unloading log an error and return null.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Make an empty loaded scene; an empty or taken name raises ArgumentException.
    static Scene CreateScene(const std::string& name);
    // Move every root of source to the end of destination's roots and remove source.
    static void MergeScenes(Scene source, Scene destination);
    // Move a root object to another loaded scene; a scene not loaded raises ArgumentException.
    static void MoveGameObjectToScene(GameObject* object, Scene scene);

    // Queries.
    // Return the first loaded or loading scene with the name, or an invalid scene.
    static Scene GetSceneByName(std::string_view name);
    static Scene GetActiveScene();
    // Make a loaded scene the one new objects go to; return false for other scenes.
    static bool SetActiveScene(Scene scene);
    // Return how many scenes are loaded (the persistent scene does not count).
    static int sceneCount();
    static Scene GetSceneAt(int index);

    // Events of the running runtime.
    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
};

}  // namespace engine
