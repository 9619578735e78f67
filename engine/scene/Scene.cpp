/*
 * Answers each query by looking the handle up in the current World again, so a Scene keeps no
 * pointer that could go stale. Without a world or a matching scene, the answers are false, an
 * empty name, -1, 0 or an empty list.
 */
#include "engine/scene/Scene.h"

#include "engine/core/World.h"

namespace engine {
namespace {

// Handle 0, which a default Scene has, is never looked up.
const SceneData* Data(int handle) {
    const World* world = World::TryCurrent();
    return world != nullptr && handle != 0 ? world->FindScene(handle) : nullptr;
}

}  // namespace

bool Scene::IsValid() const {
    return Data(handle_) != nullptr;
}

std::string Scene::name() const {
    const SceneData* data = Data(handle_);
    return data != nullptr ? data->name : std::string();
}

bool Scene::isLoaded() const {
    const SceneData* data = Data(handle_);
    return data != nullptr && data->loaded;
}

int Scene::buildIndex() const {
    const SceneData* data = Data(handle_);
    return data != nullptr ? data->buildIndex : -1;
}

int Scene::rootCount() const {
    const SceneData* data = Data(handle_);
    return data != nullptr ? data->roots.size() : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    const SceneData* data = Data(handle_);
    return data != nullptr ? data->roots.ToVector() : std::vector<GameObject*>{};
}

}  // namespace engine
