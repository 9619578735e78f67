#include "engine/scene/SceneSystem.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {

namespace detail {
// The registered builder of a scene, or null (defined with the registry in SceneManager.cpp).
const SceneManager::SceneBuilder* FindSceneBuilder(const std::string& name);
}  // namespace detail

SceneSystem::SceneSystem(World& world, int loadFrames) : world_(world), loadFrames_(loadFrames) {}

SceneSystem& SceneSystem::Current() {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr)
        throw InvalidOperationException("No engine runtime is running (create an engine::Runtime)");
    return runtime->scenes();
}

std::shared_ptr<AsyncOperation> SceneSystem::QueueLoad(const std::string& name, int buildIndex,
                                                       LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    // The scene exists from now on, not loaded, so that it can be found by name while it loads.
    SceneData& scene = world_.CreateScene(name, false);
    scene.buildIndex = buildIndex;
    pending_.push_back({true, name, buildIndex, mode, scene.handle, framesBegun_, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneSystem::QueueUnload(int handle) {
    auto operation = std::make_shared<AsyncOperation>();
    pending_.push_back({false, {}, -1, LoadSceneMode::Additive, handle, framesBegun_, operation});
    return operation;
}

bool SceneSystem::IsUnloading(int handle) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [handle](const Pending& p) { return !p.load && p.handle == handle; });
}

template <class... Args>
void SceneSystem::Raise(Event<Args...>& event, Args... args) {
    Guarded([&] { event.Invoke(args...); }, "a scene event handler");
}

void SceneSystem::RunDue() {
    ++framesBegun_;
    // Operations queued while these run (by Awake, handlers) wait for a later frame.
    due_.clear();
    for (auto it = pending_.begin(); it != pending_.end();) {
        const long elapsed = framesBegun_ - it->queuedAt;
        if (elapsed >= loadFrames_) {
            due_.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            it->operation->SetProgress(0.9f * static_cast<float>(elapsed) /
                                       static_cast<float>(loadFrames_));
            ++it;
        }
    }
    std::vector<Pending> batch;
    batch.swap(due_);
    for (const Pending& pending : batch) {
        if (pending.load) {
            Load(pending);
        } else if (world_.FindScene(pending.handle) != nullptr) {
            UnloadNow(pending.handle);
        }
        pending.operation->Complete();
    }
}

void SceneSystem::UnloadNow(int handle) {
    world_.UnloadSceneObjects(handle);
    Raise(unloaded, Scene(handle));
    world_.EraseScene(handle);
}

void SceneSystem::Load(const Pending& pending) {
    const int handle = pending.handle;
    // Unloaded while it was loading: nothing is left to build into.
    if (world_.FindScene(handle) == nullptr) return;
    const SceneManager::SceneBuilder* builder = detail::FindSceneBuilder(pending.name);
    if (builder == nullptr) {
        Debug::LogError("Scene '" + pending.name + "' was unregistered before it could load");
        world_.RemoveScene(handle);
        return;
    }
    if (pending.mode == LoadSceneMode::Single) {
        // Scenes still loading are not loaded yet: they stay and complete on their own frame.
        std::vector<int> handles;
        for (const auto& scene : world_.scenes()) {
            if (!scene->persistent && scene->loaded) handles.push_back(scene->handle);
        }
        for (int other : handles)
            UnloadNow(other);
    }
    world_.FindScene(handle)->loaded = true;
    world_.BeginBuild(handle);
    // The scene keeps what was built before a failure; the build closes either way.
    Guarded([&] { (*builder)(Scene(handle)); }, "a scene builder");
    world_.EndBuild();
    if (pending.mode == LoadSceneMode::Single) {
        world_.SetActiveSceneHandle(handle);
        world_.time().levelLoadTime = world_.time().frameTime;
    } else if (world_.FindScene(world_.activeSceneHandle()) == nullptr) {
        world_.SetActiveSceneHandle(handle);
    }
    if (world_.FindScene(handle) != nullptr) Raise(loaded, Scene(handle), pending.mode);
}

}  // namespace engine
