/*
 * Keeps the process-wide registry of scene builders and checks scene requests before passing them
 * on. Loads and unloads are only queued here; SceneSystem carries them out when their frame comes.
 * Creating, merging, moving and activating scenes act on the current World at once. RequireScene
 * turns a handle into live scene data or raises ArgumentException, while SetActiveScene answers a
 * bad handle with false.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneSystem.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// The position in the registry is the build index, and an empty builder marks a name that is not
// registered now.
struct RegisteredScene {
    std::string name;
    SceneManager::SceneBuilder builder;
};

// Built on first use, so registrations made during static initialization find it ready.
std::vector<RegisteredScene>& Registry() {
    static std::vector<RegisteredScene> registry;
    return registry;
}

// Slots with an empty builder are passed over. The result points into the vector, so it holds only
// until a registration adds a slot.
RegisteredScene* FindRegistered(std::string_view name, int* index = nullptr) {
    auto& registry = Registry();
    for (std::size_t i = 0; i < registry.size(); ++i) {
        if (registry[i].name == name && registry[i].builder) {
            if (index != nullptr) *index = static_cast<int>(i);
            return &registry[i];
        }
    }
    return nullptr;
}

SceneData& RequireScene(Scene scene, const char* operation) {
    SceneData* data = World::Current().FindScene(scene.handle());
    if (data == nullptr)
        throw ArgumentException(std::string("SceneManager::") + operation +
                                ": the scene is invalid (handle " + std::to_string(scene.handle()) +
                                ")");
    return *data;
}

// Keeps the World's order. With the persistent scene, A loaded, B loading and C loaded, the result
// is A and C, so sceneCount gives 2 and GetSceneAt(1) gives C.
std::vector<SceneData*> LoadedScenes() {
    std::vector<SceneData*> result;
    for (const auto& scene : World::Current().scenes()) {
        if (scene->loaded && !scene->persistent) result.push_back(scene.get());
    }
    return result;
}

}  // namespace

namespace detail {
const SceneManager::SceneBuilder* FindSceneBuilder(const std::string& name) {
    RegisteredScene* registered = FindRegistered(name);
    return registered != nullptr ? &registered->builder : nullptr;
}
}  // namespace detail

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    if (name.empty()) throw ArgumentException("SceneManager::RegisterScene: the name is empty");
    // Only names are compared, so a name registered again after UnregisterScene takes back its old
    // slot. With A, B and C at 0, 1 and 2, unregistering B leaves C at 2, and registering B again
    // gives it 1.
    for (auto& registered : Registry()) {
        if (registered.name == name) {
            registered.builder = std::move(builder);
            return;
        }
    }
    Registry().push_back({name, std::move(builder)});
}

bool SceneManager::IsSceneRegistered(std::string_view name) {
    return FindRegistered(name) != nullptr;
}

void SceneManager::UnregisterScene(std::string_view name) {
    // The entry stays (empty) so that the build indices of later scenes do not shift.
    if (RegisteredScene* registered = FindRegistered(name)) registered->builder = nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    int index = -1;
    if (FindRegistered(name, &index) == nullptr) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    // The builder is not queued: SceneSystem looks it up by name when the load runs, so one
    // replaced in the meantime is the one used.
    return SceneSystem::Current().QueueLoad(std::string(name), index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    SceneData& data = RequireScene(scene, "UnloadSceneAsync");
    SceneSystem& system = SceneSystem::Current();
    if (data.persistent) {
        Debug::LogError("The persistent scene cannot be unloaded");
        return nullptr;
    }
    if (system.IsUnloading(data.handle)) {
        Debug::LogError("Scene '" + data.name + "' is already being unloaded");
        return nullptr;
    }
    return system.QueueUnload(data.handle);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // This also finds a scene still loading. Its unload is queued behind the load, so the scene is
    // built first and then unloaded.
    const Scene scene = GetSceneByName(name);
    if (!scene.IsValid())
        throw ArgumentException("SceneManager::UnloadSceneAsync: no loaded scene is named '" +
                                std::string(name) + "'");
    return UnloadSceneAsync(scene);
}

Scene SceneManager::CreateScene(const std::string& name) {
    if (name.empty()) throw ArgumentException("SceneManager::CreateScene: the name is empty");
    // The name of a scene still loading is taken too, since QueueLoad creates the scene at once.
    if (GetSceneByName(name).IsValid())
        throw ArgumentException("SceneManager::CreateScene: a scene named '" + name +
                                "' already exists");
    return Scene(World::Current().CreateScene(name, true).handle);
}

void SceneManager::MergeScenes(Scene source, Scene destination) {
    SceneData& from = RequireScene(source, "MergeScenes");
    SceneData& to = RequireScene(destination, "MergeScenes");
    if (&from == &to)
        throw ArgumentException("SceneManager::MergeScenes: source and destination are both '" +
                                from.name + "'");
    if (from.persistent || to.persistent || !from.loaded || !to.loaded)
        throw ArgumentException("SceneManager::MergeScenes: '" + from.name + "' into '" + to.name +
                                "' needs two loaded scenes other than the persistent one");
    World& world = World::Current();
    // A copy, because moving a root to another scene changes the list it came from.
    const std::vector<GameObject*> roots = from.roots.ToVector();
    for (GameObject* root : roots)
        world.MoveToScene(*root, to);
    // Read before the removal, while from still refers to a live scene; the active handle must not
    // be left naming the removed one.
    const bool wasActive = world.activeSceneHandle() == from.handle;
    world.RemoveScene(from.handle);
    if (wasActive) world.SetActiveSceneHandle(to.handle);
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene scene) {
    if (object == nullptr)
        throw ArgumentNullException("SceneManager::MoveGameObjectToScene: the object is null");
    SceneData& data = RequireScene(scene, "MoveGameObjectToScene");
    if (!data.loaded)
        throw ArgumentException("SceneManager::MoveGameObjectToScene: scene '" + data.name +
                                "' is not loaded");
    // Moving a child alone would leave it in a different scene from its parent.
    if (object->transform().parent() != nullptr)
        throw ArgumentException("SceneManager::MoveGameObjectToScene: '" + object->name() +
                                "' is not a root object");
    World::Current().MoveToScene(*object, data);
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& scene : World::Current().scenes()) {
        if (!scene->persistent && scene->name == name) return Scene(scene->handle);
    }
    return {};
}

Scene SceneManager::GetActiveScene() {
    return Scene(World::Current().ActiveScene().handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
    World& world = World::Current();
    SceneData* data = world.FindScene(scene.handle());
    if (data == nullptr || !data->loaded || data->persistent) return false;
    world.SetActiveSceneHandle(data->handle);
    return true;
}

int SceneManager::sceneCount() {
    return static_cast<int>(LoadedScenes().size());
}

Scene SceneManager::GetSceneAt(int index) {
    const auto scenes = LoadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        throw ArgumentOutOfRangeException("SceneManager::GetSceneAt: no scene at index " +
                                          std::to_string(index));
    return Scene(scenes[static_cast<std::size_t>(index)]->handle);
}

// The event belongs to the running runtime's SceneSystem, so handlers have to be added again for a
// new runtime. With none running, this raises InvalidOperationException.
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return SceneSystem::Current().loaded;
}

Event<Scene>& SceneManager::sceneUnloaded() {
    return SceneSystem::Current().unloaded;
}

}  // namespace engine
