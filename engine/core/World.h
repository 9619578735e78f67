#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/GuiEvent.h"
#include "engine/core/Handle.h"
#include "engine/core/PhaseList.h"
#include "engine/core/RootList.h"
#include "engine/core/TimeState.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class MonoBehaviour;
class Object;
class Prefab;
class Transform;
struct Quaternion;
struct Vector3;

// One loaded (or loading) scene: its roots in order.
struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = false;
    bool persistent = false;  // the scene DontDestroyOnLoad moves objects to
    RootList roots;
};

// The engine's object model state for one runtime: the scenes and their objects, the
// lifecycle bookkeeping (pending Awake, Start, destroys), the per-type index and the phase
// lists. Internal to the engine; game code uses GameObject, Object and SceneManager.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Return the world of the running runtime; none raises InvalidOperationException.
    static World& Current();
    static World* TryCurrent() noexcept { return current_; }
    static void SetCurrent(World* world) noexcept { current_ = world; }

    // Objects and components.
    GameObject* CreateGameObject(std::string name);
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component,
                         const ComponentType& type);
    void ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement,
                          const ComponentType& type);
    void SetActive(GameObject& object, bool active);
    // Called by Behaviour::SetEnabled after the switch changed.
    void EnabledChanged(Behaviour& behaviour);
    // Called by Transform::SetParent after the parent changed.
    void ParentChanged(GameObject& object, Transform* oldParent);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldSpace,
                            const Vector3* position, const Quaternion* rotation);
    GameObject* FindGameObject(std::string_view name) const;
    ComponentIndex& index() noexcept { return index_; }

    // Builds: components a builder adds wake when its build closes, so that Awake sees the
    // whole tree. Messages (and what they add) run at once, a build open or not.
    void BeginBuild(int sceneHandle);
    void EndBuild();

    // Destruction.
    void Destroy(Object* object, float delaySeconds);
    void DestroyImmediate(Object* object);
    // Destroy what is due: timed destroys whose time came, then every pending destroy.
    void FlushDestroys();
    // Destroy every object of every scene, the persistent one included.
    void DestroyEverything();

    // Frame phases.
    void FlushStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunGui(const std::vector<GuiEvent>& events);
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Coroutines of a behaviour stop with its object; the runtime installs the stopper.
    using CoroutineStopper = void (*)(void* context, std::int64_t owner);
    void SetCoroutineStopper(CoroutineStopper stopper, void* context) noexcept {
        coroutineStopper_ = stopper;
        coroutineStopperContext_ = context;
    }

    // Scenes.
    SceneData* FindScene(int handle) noexcept;
    const SceneData* FindScene(int handle) const noexcept;
    SceneData& CreateScene(std::string name, bool loaded);
    SceneData& PersistentScene();
    // Return the scene new objects go to: the one being built, else the active scene.
    SceneData& TargetScene();
    // Return the active scene; with no scene left, an empty one is made active.
    SceneData& ActiveScene();
    int activeSceneHandle() const noexcept { return activeScene_; }
    void SetActiveSceneHandle(int handle) noexcept { activeScene_ = handle; }
    // Loaded scenes in load order (the persistent one, once made, among them).
    const std::vector<std::unique_ptr<SceneData>>& scenes() const noexcept { return scenes_; }
    // Move a root object (and its subtree) to another scene, as its last root.
    void MoveToScene(GameObject& root, SceneData& scene);
    // Destroy all objects of the scene and forget it.
    void RemoveScene(int handle);
    // The two halves of RemoveScene: mark the scene unloaded and destroy its objects; then
    // forget it. Between them the scene's name stays readable for the unloaded event.
    void UnloadSceneObjects(int handle);
    void EraseScene(int handle);

    TimeState& time() noexcept { return time_; }
    const TimeState& time() const noexcept { return time_; }

  private:
    struct TimedDestroy {
        double deadline;
        Handle<Object> target;
    };
    struct BuildFrame {
        int sceneHandle;
        // A message running inside a build: what it adds is not the builder's and wakes at once.
        bool message;
        std::vector<Handle<Component>> pending;
    };
    // Marks a lifecycle message under way inside an open build.
    class MessageScope;
    enum Phase { kFixedUpdate, kUpdate, kLateUpdate, kGui, kPhaseCount };

    void Reconcile(Component& component);
    void Awaken(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void AddToPhases(MonoBehaviour& behaviour);
    void RemoveFromPhases(MonoBehaviour& behaviour);
    void PropagateActive(GameObject& object);
    void StopCoroutines(GameObject& object);
    void SetSceneRecursive(GameObject& object, int sceneHandle);
    void DestroyGameObject(GameObject& object);
    void DestroyComponent(Component& component);
    void Free(GameObject& object);
    void DetachFromScene(GameObject& object);
    // Destroy every root of the scene (roots made meanwhile included, within a bound).
    void DestroyRoots(SceneData& scene);
    template <class Message>
    void Dispatch(Phase phase, Message message);

    static World* current_;

    ComponentIndex index_;
    std::array<PhaseList, kPhaseCount> phases_{PhaseList(kFixedUpdate), PhaseList(kUpdate),
                                               PhaseList(kLateUpdate), PhaseList(kGui)};
    std::vector<Handle<MonoBehaviour>> pendingStarts_;
    std::vector<Handle<MonoBehaviour>> startBatch_;
    std::vector<BuildFrame> builds_;
    std::vector<Handle<Object>> pendingDestroys_;
    std::vector<Handle<Object>> destroyBatch_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::unique_ptr<SceneData>> scenes_;
    int activeScene_ = 0;
    int persistentScene_ = 0;
    TimeState time_;
    CoroutineStopper coroutineStopper_ = nullptr;
    void* coroutineStopperContext_ = nullptr;
};

}  // namespace engine
