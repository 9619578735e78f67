/*
 * Runs the life cycle of objects, components and scenes, and sends the messages that go with it.
 * Code that changes active or enabled state sets flags and calls Reconcile, which compares them
 * with what has already been sent and issues Awake, OnEnable or OnDisable. An enabled
 * MonoBehaviour then waits for FlushStarts and afterwards joins the phase lists that Dispatch
 * walks. Destroy only queues, and FlushDestroys does the work. Messages may create or destroy
 * objects, so many walks use handles, snapshots or swapped-out batches.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {

World* World::current_ = nullptr;

namespace {

// Destroys may cause destroys (OnDestroy destroying others); past this many rounds in one
// flush the rest waits for the next frame, so a cycle cannot hang the frame.
constexpr int kMaxDestroyRounds = 64;

// Handles start at 1, which leaves 0 free to mean that no scene is active. The counter is shared
// by the whole process, so a later world does not reuse an earlier one's handles.
int NextSceneHandle() {
    static int next = 0;
    return ++next;
}

// The static_casts to MonoBehaviour further down rest on this flag of the component's type.
bool IsMono(const Component& component) {
    return (component.componentType().messages & kIsMonoBehaviour) != 0;
}

// Handles are taken because a message sent during the caller's walk may add or remove components;
// a removed one then reads as null.
std::vector<Handle<Component>> SnapshotComponents(const GameObject& object) {
    std::vector<Handle<Component>> handles;
    handles.reserve(static_cast<std::size_t>(object.componentCount()));
    for (int i = 0; i < object.componentCount(); ++i)
        handles.emplace_back(object.GetComponentAtIndex(i));
    return handles;
}

// Parents come before their children. DestroyGameObject relies on this order when it frees the
// list backwards.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i)
        CollectSubtree(transform.GetChild(i)->gameObject(), out);
}

}  // namespace

// Marks that a message is running inside an open build. Objects the message creates still go to
// the build's scene, but they wake at once instead of waiting for EndBuild, because
// AttachComponent sees the message entry on top of the stack. With no build open, nothing is
// pushed. The destructor pops the entry, so it also goes when an exception passes through.
class World::MessageScope {
  public:
    explicit MessageScope(World& world) : world_(world), pushed_(!world.builds_.empty()) {
        if (pushed_) world_.builds_.push_back({world_.builds_.back().sceneHandle, true, {}});
    }
    ~MessageScope() {
        if (pushed_) world_.builds_.pop_back();
    }
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;

  private:
    World& world_;
    bool pushed_;
};

World::World() {
    activeScene_ = CreateScene("Untitled", true).handle;
}

World::~World() {
    // Runs before current_ is cleared, so OnDisable and OnDestroy can still reach this world
    // through Current.
    DestroyEverything();
    if (current_ == this) current_ = nullptr;
}

World& World::Current() {
    if (current_ == nullptr)
        throw InvalidOperationException("No engine runtime is running (create an engine::Runtime)");
    return *current_;
}

// ---- objects and components ----

GameObject* World::CreateGameObject(std::string name) {
    SceneData& scene = TargetScene();
    // Held by plain pointer from here on; Free is what deletes it.
    auto* object = new GameObject(std::move(name));
    object->sceneHandle_ = scene.handle;
    scene.roots.PushBack(*object);
    // Attached before anything else, so the Transform is components_.front(), the slot
    // ReplaceTransform overwrites.
    AttachComponent(*object, std::make_unique<Transform>(), ComponentTypeOf<Transform>());
    return object;
}

void World::AttachComponent(GameObject& object, std::unique_ptr<Component> owned,
                            const ComponentType& type) {
    Component& component = *owned;
    component.gameObject_ = &object;
    component.type_ = &type;
    // The first component an object receives is its Transform, so the cast holds.
    if (object.transform_ == nullptr) object.transform_ = static_cast<Transform*>(&component);
    object.components_.push_back(std::move(owned));
    index_.Add(component);
    if (object.destroying_) {
        // Added while its object is being destroyed: it never wakes.
        component.dying_ = true;
        return;
    }
    if (!builds_.empty() && !builds_.back().message) {
        // Inside a build Awake has to wait for the whole tree. The flag keeps Reconcile from
        // waking the component early, and the queued handle lets EndBuild find it.
        component.awakePending_ = true;
        builds_.back().pending.emplace_back(&component);
        return;
    }
    Reconcile(component);
}

void World::ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement,
                             const ComponentType& type) {
    Transform* old = object.transform_;
    if (dynamic_cast<RectTransform*>(old) != nullptr)
        throw InvalidOperationException("GameObject '" + object.name() +
                                        "' already has a RectTransform");
    Transform& fresh = *replacement;
    fresh.gameObject_ = &object;
    fresh.type_ = &type;
    // The replacement takes over what has already been sent, so an awake transform does not get
    // Awake a second time.
    fresh.awake_ = old->awake_;
    fresh.enabledCalled_ = old->enabledCalled_;
    fresh.TakePlaceOf(*old);
    // The old transform leaves the index while it still exists; it is freed when its slot is
    // overwritten below.
    index_.Remove(*old);
    index_.Add(fresh);
    object.transform_ = &fresh;
    object.components_.front() = std::move(replacement);  // frees the old transform
    // Called last, when the object already points to the new transform and the links are in place.
    fresh.ParentChanged();
}

void World::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    object.activeSelf_ = active;
    PropagateActive(object);
}

void World::EnabledChanged(Behaviour& behaviour) {
    Reconcile(behaviour);
}

void World::PropagateActive(GameObject& object) {
    // Flags first for the whole subtree, then the messages, so that every message sees the
    // final state; a message that switches something again starts its own pass.
    std::vector<GameObject*> changed;
    struct Walker {
        ComponentIndex& index;
        std::vector<GameObject*>& changed;
        void operator()(GameObject& node) const {
            const Transform* parent = node.transform_->parent();
            // The walk goes from the top down, so the parent's flag is already final here.
            const bool active =
                node.activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
            // An unchanged node ends its branch. A child that is switched off itself stays
            // inactive when its parent is switched on, so nothing below it changes either.
            if (active == node.activeInHierarchy_) return;
            node.activeInHierarchy_ = active;
            for (const auto& component : node.components_)
                index.ActiveChanged(*component);
            changed.push_back(&node);
            for (int i = 0; i < node.transform_->childCount(); ++i)
                (*this)(node.transform_->GetChild(i)->gameObject());
        }
    };
    Walker{index_, changed}(object);
    // Turned into handles before the first message, so a node destroyed by another node's message
    // is skipped.
    std::vector<Handle<GameObject>> handles(changed.begin(), changed.end());
    for (const auto& handle : handles) {
        GameObject* node = handle.Get();
        if (node == nullptr) continue;
        for (const auto& component : SnapshotComponents(*node)) {
            if (Component* live = component.Get()) Reconcile(*live);
        }
        if (!node->activeInHierarchy_) StopCoroutines(*node);
    }
}

// Sends only what is missing, so a repeated call with unchanged flags does nothing. Awake needs
// just an active object, so a disabled behaviour gets it too; OnEnable also needs the component's
// own enabled state. A dying component is left alone, which keeps it from being woken or enabled
// during its destruction.
void World::Reconcile(Component& component) {
    if (component.dying_) return;
    GameObject& object = *component.gameObject_;
    if (!component.awake_) {
        if (!component.awakePending_ && object.activeInHierarchy_) Awaken(component);
        return;
    }
    const bool wanted = object.activeInHierarchy_ && component.selfEnabled();
    if (wanted && !component.enabledCalled_) {
        Enable(component);
    } else if (!wanted && component.enabledCalled_) {
        Disable(component);
    }
}

void World::Awaken(Component& component) {
    // Set before the call, so a state change made inside Awake does not send Awake again.
    component.awake_ = true;
    Handle<Component> handle(&component);
    MessageScope scope(*this);
    Guarded([&] { component.Awake(); }, "an engine message");
    // Awake may have destroyed the component or switched it off, so OnEnable is decided afresh
    // from the current flags.
    if (Component* live = handle.Get()) Reconcile(*live);
}

void World::Enable(Component& component) {
    component.enabledCalled_ = true;
    Handle<Component> handle(&component);
    MessageScope scope(*this);
    Guarded([&] { component.OnEnable(); }, "an engine message");
    // OnEnable may have destroyed or disabled the component. The handle is tested first, because
    // the other two reads need it alive.
    if (handle.Get() == nullptr || !component.enabledCalled_ || component.dying_) return;
    if (!IsMono(component)) return;
    auto& behaviour = static_cast<MonoBehaviour&>(component);
    // The first time, a behaviour goes through the Start queue; after that it rejoins its phases
    // directly. Enabled, disabled and enabled again before the next FlushStarts, it still has one
    // entry, thanks to startQueued_.
    if (behaviour.started_) {
        AddToPhases(behaviour);
    } else if (!behaviour.startQueued_) {
        behaviour.startQueued_ = true;
        pendingStarts_.emplace_back(&behaviour);
    }
}

void World::Disable(Component& component) {
    component.enabledCalled_ = false;
    // Leaves the phase lists before OnDisable runs. An entry in pendingStarts_ stays behind, and
    // FlushStarts passes over it if the behaviour is still disabled.
    if (IsMono(component)) RemoveFromPhases(static_cast<MonoBehaviour&>(component));
    MessageScope scope(*this);
    Guarded([&] { component.OnDisable(); }, "an engine message");
}

// Joins only the lists for messages its type declares, so a behaviour without Update adds nothing
// to the Update walk.
void World::AddToPhases(MonoBehaviour& behaviour) {
    const std::uint8_t messages = behaviour.componentType().messages;
    if (messages & kMessageFixedUpdate) phases_[kFixedUpdate].Add(behaviour);
    if (messages & kMessageUpdate) phases_[kUpdate].Add(behaviour);
    if (messages & kMessageLateUpdate) phases_[kLateUpdate].Add(behaviour);
    if (messages & kMessageOnGUI) phases_[kGui].Add(behaviour);
}

void World::RemoveFromPhases(MonoBehaviour& behaviour) {
    for (auto& list : phases_)
        list.Remove(behaviour);
}

// Called when an object turns inactive or is destroyed. Disabling a single behaviour does not come
// here, so its coroutines go on. Coroutines are matched by the behaviour's instance id.
void World::StopCoroutines(GameObject& object) {
    if (coroutineStopper_ == nullptr) return;
    for (const auto& component : object.components_) {
        if (IsMono(*component))
            coroutineStopper_(coroutineStopperContext_, component->GetInstanceID());
    }
}

void World::ParentChanged(GameObject& object, Transform* oldParent) {
    Transform* parent = object.transform_->parent();
    // No old parent means the object was listed as a root. It must leave that list before its
    // scene handle changes, because DetachFromScene looks the list up by the handle.
    if (oldParent == nullptr) DetachFromScene(object);
    if (parent == nullptr) {
        // A new root stays in the scene it was in. If that scene is gone, the whole subtree moves
        // to the target scene.
        if (SceneData* scene = FindScene(object.sceneHandle_)) {
            scene->roots.PushBack(object);
        } else {
            SceneData& target = TargetScene();
            SetSceneRecursive(object, target.handle);
            target.roots.PushBack(object);
        }
    } else if (parent->gameObject().sceneHandle_ != object.sceneHandle_) {
        SetSceneRecursive(object, parent->gameObject().sceneHandle_);
    }
    // The new parent may differ in active state: an active object put under an inactive parent
    // gets OnDisable here.
    PropagateActive(object);
}

void World::SetSceneRecursive(GameObject& object, int sceneHandle) {
    object.sceneHandle_ = sceneHandle;
    for (Transform* child : object.transform_->children_)
        SetSceneRecursive(child->gameObject(), sceneHandle);
}

void World::DetachFromScene(GameObject& object) {
    if (SceneData* scene = FindScene(object.sceneHandle_)) scene->roots.Remove(object);
}

GameObject* World::FindGameObject(std::string_view name) const {
    struct Finder {
        std::string_view name;
        GameObject* operator()(GameObject& node) const {
            // Nothing below an inactive node is active, so the branch can be dropped. The search
            // goes depth first, a parent before its children, and takes scenes in list order.
            if (!node.activeInHierarchy_) return nullptr;
            if (node.name() == name) return &node;
            for (Transform* child : node.transform_->children_) {
                if (GameObject* found = (*this)(child->gameObject())) return found;
            }
            return nullptr;
        }
    };
    GameObject* found = nullptr;
    for (const auto& scene : scenes_) {
        scene->roots.FindIf(
            [&](GameObject& root) { return (found = Finder{name}(root)) != nullptr; });
        if (found != nullptr) return found;
    }
    return nullptr;
}

// ---- builds ----

void World::BeginBuild(int sceneHandle) {
    builds_.push_back({sceneHandle, false, {}});
}

void World::EndBuild() {
    std::vector<Handle<Component>> pending = std::move(builds_.back().pending);
    // Popped before any message is sent, so what those messages create no longer joins this build.
    builds_.pop_back();
    for (const auto& handle : pending) {
        // The flags are cleared for the whole batch first. An Awake that switches on a later
        // component can then wake it at once, and the second pass finds it awake and does not
        // repeat the message.
        if (Component* component = handle.Get()) component->awakePending_ = false;
    }
    for (const auto& handle : pending) {
        if (Component* component = handle.Get()) Reconcile(*component);
    }
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent, bool worldSpace,
                               const Vector3* position, const Quaternion* rotation) {
    // The new object starts as a root in the parent's scene, so attaching it later needs no change
    // of scene.
    const int sceneHandle =
        parent != nullptr ? parent->gameObject().sceneHandle_ : TargetScene().handle;
    BeginBuild(sceneHandle);
    GameObject* root = nullptr;
    try {
        root = CreateGameObject(prefab.name());
        prefab.Build(*root);
        // Rotation is read whenever a position is given, so a caller has to pass both or neither.
        if (position != nullptr) root->transform().SetPositionAndRotation(*position, *rotation);
        // A given position is a world position and must survive the attaching, whatever worldSpace
        // says.
        if (parent != nullptr)
            root->transform().SetParent(parent, worldSpace || position != nullptr);
    } catch (...) {
        // A builder that fails leaves no half-built tree behind.
        Handle<GameObject> partial(root);
        // Dropped without EndBuild, so components still waiting are not woken; DestroyGameObject
        // in turn sends no OnDestroy to a component that is not awake.
        builds_.pop_back();
        if (GameObject* object = partial.Get()) DestroyImmediate(object);
        throw;
    }
    EndBuild();
    return root;
}

// ---- destruction ----

void World::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr) return;
    auto* component = dynamic_cast<Component*>(object);
    auto* gameObject = dynamic_cast<GameObject*>(object);
    if (component == nullptr && gameObject == nullptr)
        throw ArgumentException("Object '" + object->name() +
                                "' is neither a game object nor a component; it cannot be "
                                "destroyed");
    // An object cannot do without its Transform, so this is refused at the call and not later in
    // the flush.
    if (component != nullptr && component->gameObject_->transform_ == component)
        throw InvalidOperationException("The Transform of '" + component->name() +
                                        "' cannot be destroyed; destroy its game object");
    if (delaySeconds > 0.0f) {
        // Pending from now on: a pool must not hand out again what is scheduled to go.
        (component != nullptr ? component->destroyScheduled_ : gameObject->destroyScheduled_) =
            true;
        // The deadline counts in scaled time from the frame's start, even when called in a fixed
        // step: at 10 s a delay of 2.5 falls due at 12.5. While the time scale is 0 it does not
        // come closer.
        timedDestroys_.push_back({time_.frameTime + static_cast<double>(delaySeconds), object});
        return;
    }
    // This flag is separate from destroyScheduled_, so a Destroy without delay still works on an
    // object that has a timed one, while a second one without delay is ignored.
    bool& pending = component != nullptr ? component->pendingDestroy_ : gameObject->pendingDestroy_;
    if (pending) return;
    pending = true;
    pendingDestroys_.emplace_back(object);
}

// Sends the messages and frees within the call, without waiting for the flush. A target that is
// already being destroyed is left to the call that began it.
void World::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (component->gameObject_->transform_ == component)
            throw InvalidOperationException("The Transform of '" + component->name() +
                                            "' cannot be destroyed; destroy its game object");
        DestroyComponent(*component);
    } else {
        throw ArgumentException("Object '" + object->name() +
                                "' is neither a game object nor a component; it cannot be "
                                "destroyed");
    }
}

void World::FlushDestroys() {
    if (!timedDestroys_.empty()) {
        // Frame deltas summed in floating point land a hair short of a deadline that is a whole
        // number of frames away; within this slack the deadline counts as reached.
        const double now = time_.frameTime + 1e-7;
        // Entries not yet due are kept in front, and both groups keep their order. At 10 s,
        // deadlines of 12.5, 9 and 10 leave 12.5 in the list and make 9 and 10 ready.
        auto due = std::stable_partition(timedDestroys_.begin(), timedDestroys_.end(),
                                         [now](const TimedDestroy& d) { return d.deadline > now; });
        std::vector<Handle<Object>> ready;
        for (auto it = due; it != timedDestroys_.end(); ++it)
            ready.push_back(it->target);
        timedDestroys_.erase(due, timedDestroys_.end());
        for (const auto& handle : ready) {
            // Passed through Destroy, so a target that is already pending is not queued twice, and
            // it goes in the rounds just below.
            if (Object* object = handle.Get()) Destroy(object, 0.0f);
        }
    }
    for (int round = 0; round < kMaxDestroyRounds && !pendingDestroys_.empty(); ++round) {
        // Destroys issued by messages land in the emptied list and form the next round, so the
        // batch being walked does not change.
        destroyBatch_.swap(pendingDestroys_);
        for (const auto& handle : destroyBatch_) {
            // Null when the object already went with an earlier entry, such as a child queued
            // after its parent.
            if (Object* object = handle.Get())
                Guarded([&] { DestroyImmediate(object); }, "an engine message");
        }
        destroyBatch_.clear();
    }
}

void World::DestroyGameObject(GameObject& object) {
    // Stops a second entry when a message destroys this object, or one below it, again.
    if (object.destroying_) return;
    std::vector<GameObject*> nodes;
    CollectSubtree(object, nodes);
    for (GameObject* node : nodes) {
        node->destroying_ = true;
        for (const auto& component : node->components_)
            component->dying_ = true;
    }
    // Every object of the subtree is marked, so nothing below frees one of them early: their
    // raw pointers stay good until Free.
    for (GameObject* node : nodes) {
        // Goes by index and reads the size anew, because a message may add components and move the
        // list's storage. The reference stays good, as each component is allocated on its own.
        for (std::size_t i = 0; i < node->components_.size(); ++i) {
            Component& component = *node->components_[i];
            // The whole subtree gets OnDisable before the first OnDestroy is sent.
            if (component.enabledCalled_) Disable(component);
        }
        StopCoroutines(*node);
    }
    for (GameObject* node : nodes) {
        for (std::size_t i = 0; i < node->components_.size(); ++i) {
            Component& component = *node->components_[i];
            // A component that was never awake gets no OnDestroy, and the flag limits the others
            // to one.
            if (!component.awake_ || component.destroyCalled_) continue;
            component.destroyCalled_ = true;
            MessageScope scope(*this);
            Guarded([&] { component.OnDestroy(); }, "an engine message");
        }
        // Coroutines started by the messages above die too.
        StopCoroutines(*node);
    }
    // Read only now, because the messages above may have moved the object to another parent.
    Transform* parent = object.transform_->parent_;
    if (parent != nullptr) {
        parent->RemoveChild(object.transform_);
    } else {
        DetachFromScene(object);
    }
    // Backwards through the list, so children are freed before their parents.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        Free(**it);
}

void World::DestroyComponent(Component& component) {
    if (component.dying_) return;
    // Raised before any message, so Reconcile does not enable the component again and a nested
    // destroy returns at once.
    component.dying_ = true;
    Handle<Component> handle(&component);
    if (component.enabledCalled_) Disable(component);
    const auto stop = [&] {
        if (IsMono(component) && coroutineStopper_ != nullptr)
            coroutineStopper_(coroutineStopperContext_, component.GetInstanceID());
    };
    stop();
    if (component.awake_ && !component.destroyCalled_) {
        component.destroyCalled_ = true;
        MessageScope scope(*this);
        Guarded([&] { component.OnDestroy(); }, "an engine message");
    }
    stop();
    if (handle.Get() == nullptr) return;
    GameObject& object = *component.gameObject_;
    index_.Remove(component);
    if (IsMono(component)) RemoveFromPhases(static_cast<MonoBehaviour&>(component));
    auto& list = object.components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& owned) { return owned.get() == &component; });
    // Erasing the owning pointer frees the component, so the index and the phase lists have to let
    // go of it first.
    if (it != list.end()) list.erase(it);
}

void World::Free(GameObject& object) {
    for (const auto& component : object.components_) {
        // The phase lists yield plain pointers, so the components are taken out before the object
        // and its components are deleted.
        index_.Remove(*component);
        if (IsMono(*component)) RemoveFromPhases(static_cast<MonoBehaviour&>(*component));
    }
    // The subtree goes as a whole: links between its transforms need no unpicking.
    object.transform_->parent_ = nullptr;
    object.transform_->children_.clear();
    delete &object;
}

void World::DestroyRoots(SceneData& scene) {
    const int handle = scene.handle;
    // OnDestroy may make objects in this very scene; a bound keeps that from running forever.
    const long bound = static_cast<long>(scene.roots.size()) + 100000;
    for (long round = 0; round < bound; ++round) {
        // Looked up again in each round, because a message may have removed the scene. With 5
        // roots at the start, the loop gives up after 100005 rounds.
        SceneData* live = FindScene(handle);
        if (live == nullptr || live->roots.empty()) return;
        GameObject* root = live->roots.back();
        // A root already being destroyed further up the stack stays listed: let it go here.
        if (root->destroying_) {
            live->roots.Remove(*root);
            continue;
        }
        DestroyGameObject(*root);
    }
    Debug::LogError("Scene objects kept making new objects while being destroyed");
}

void World::DestroyEverything() {
    // Destroying one scene's objects may create objects in another, so the scenes are gone over
    // again until a pass finds them empty. The inner loop goes by index because scenes_ may grow
    // meanwhile.
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        bool any = false;
        for (std::size_t i = 0; i < scenes_.size(); ++i) {
            if (scenes_[i]->roots.empty()) continue;
            any = true;
            DestroyRoots(*scenes_[i]);
        }
        if (!any) break;
    }
    pendingDestroys_.clear();
    timedDestroys_.clear();
    pendingStarts_.clear();
}

// ---- frame phases ----

void World::FlushStarts() {
    if (pendingStarts_.empty()) return;
    // One batch per call: behaviours made by a Start wait for the next phase's call, which
    // still runs before their first per-frame message.
    startBatch_.swap(pendingStarts_);
    for (const auto& handle : startBatch_) {
        MonoBehaviour* behaviour = handle.Get();
        if (behaviour == nullptr) continue;
        // Cleared even if the entry is passed over below, so a behaviour disabled before its Start
        // can be queued again when it is next enabled.
        behaviour->startQueued_ = false;
        if (behaviour->started_ || !behaviour->enabledCalled_ || behaviour->dying_) continue;
        behaviour->started_ = true;
        if (behaviour->componentType().messages & kMessageStart)
            Guarded([&] { behaviour->Start(); }, "an engine message");
        // The behaviour joins its phases only after Start, and only if Start has not destroyed or
        // disabled it.
        if (handle.Get() != nullptr && behaviour->enabledCalled_ && !behaviour->dying_)
            AddToPhases(*behaviour);
    }
    startBatch_.clear();
}

// Walks by index, because a message that enables another behaviour may add to this list.
template <class Message>
void World::Dispatch(Phase phase, Message message) {
    PhaseList& list = phases_[phase];
    list.Compact();
    // Behaviours that join during the walk wait for the next one.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        MonoBehaviour* behaviour = list[i];
        if (behaviour != nullptr) Guarded([&] { message(*behaviour); }, "an engine message");
    }
}

void World::RunFixedUpdate() {
    FlushStarts();
    Dispatch(kFixedUpdate, [](MonoBehaviour& behaviour) { behaviour.FixedUpdate(); });
}

void World::RunUpdate() {
    FlushStarts();
    Dispatch(kUpdate, [](MonoBehaviour& behaviour) { behaviour.Update(); });
}

void World::RunLateUpdate() {
    // A behaviour enabled during Update gets its Start here, ahead of its first LateUpdate in the
    // same frame.
    FlushStarts();
    Dispatch(kLateUpdate, [](MonoBehaviour& behaviour) { behaviour.LateUpdate(); });
}

// One event goes to the whole list before the next is sent. Starts are not flushed here, so a
// behaviour still waiting for Start gets no OnGUI.
void World::RunGui(const std::vector<GuiEvent>& events) {
    for (const GuiEvent& event : events)
        Dispatch(kGui, [&event](MonoBehaviour& behaviour) { behaviour.OnGUI(event); });
}

namespace {

// Every awake MonoBehaviour of an active object, in scene and hierarchy order.
std::vector<Handle<MonoBehaviour>> AwakeBehaviours(
    const std::vector<std::unique_ptr<SceneData>>& scenes) {
    std::vector<Handle<MonoBehaviour>> result;
    std::vector<GameObject*> nodes;
    for (const auto& scene : scenes) {
        scene->roots.FindIf([&nodes](GameObject& root) {
            CollectSubtree(root, nodes);
            // Returning false keeps the search going, so the callback sees the roots one after
            // another.
            return false;
        });
    }
    for (GameObject* node : nodes) {
        if (!node->activeInHierarchy()) continue;
        for (int i = 0; i < node->componentCount(); ++i) {
            auto* behaviour = dynamic_cast<MonoBehaviour*>(node->GetComponentAtIndex(i));
            if (behaviour != nullptr) result.emplace_back(behaviour);
        }
    }
    return result;
}

}  // namespace

void World::BroadcastPause(bool paused) {
    for (const auto& handle : AwakeBehaviours(scenes_)) {
        MonoBehaviour* behaviour = handle.Get();
        // Tested right before the message, because an earlier receiver may have destroyed this
        // one, and AwakeBehaviours itself filters only by active objects.
        if (behaviour != nullptr && behaviour->awake_ && !behaviour->dying_)
            Guarded([&] { behaviour->OnApplicationPause(paused); }, "an engine message");
    }
}

void World::BroadcastQuit() {
    for (const auto& handle : AwakeBehaviours(scenes_)) {
        MonoBehaviour* behaviour = handle.Get();
        // Same check as for the pause message: the list was gathered before the first receiver
        // ran.
        if (behaviour != nullptr && behaviour->awake_ && !behaviour->dying_)
            Guarded([&] { behaviour->OnApplicationQuit(); }, "an engine message");
    }
}

// ---- scenes ----

SceneData* World::FindScene(int handle) noexcept {
    for (const auto& scene : scenes_) {
        if (scene->handle == handle) return scene.get();
    }
    return nullptr;
}

const SceneData* World::FindScene(int handle) const noexcept {
    for (const auto& scene : scenes_) {
        if (scene->handle == handle) return scene.get();
    }
    return nullptr;
}

SceneData& World::CreateScene(std::string name, bool loaded) {
    auto scene = std::make_unique<SceneData>();
    scene->handle = NextSceneHandle();
    scene->name = std::move(name);
    scene->loaded = loaded;
    // The vector holds pointers, so references to a SceneData stay good when more scenes are
    // added.
    scenes_.push_back(std::move(scene));
    return *scenes_.back();
}

SceneData& World::PersistentScene() {
    // Made on first use, and made anew if the earlier one has been erased, since its handle then
    // finds nothing.
    if (SceneData* scene = FindScene(persistentScene_)) return *scene;
    SceneData& scene = CreateScene("DontDestroyOnLoad", true);
    scene.persistent = true;
    persistentScene_ = scene.handle;
    return scene;
}

SceneData& World::TargetScene() {
    if (!builds_.empty()) {
        // The scene of the innermost build wins. If it was erased in the meantime, the active
        // scene takes its place.
        if (SceneData* scene = FindScene(builds_.back().sceneHandle)) return *scene;
    }
    return ActiveScene();
}

SceneData& World::ActiveScene() {
    if (SceneData* scene = FindScene(activeScene_)) return *scene;
    // Objects always need a home: with no scene left, an empty one becomes active.
    SceneData& scene = CreateScene("Untitled", true);
    activeScene_ = scene.handle;
    return scene;
}

void World::MoveToScene(GameObject& root, SceneData& scene) {
    if (root.sceneHandle_ == scene.handle) return;
    // Has to come before the handle changes, since the old root list is found through it.
    DetachFromScene(root);
    SetSceneRecursive(root, scene.handle);
    scene.roots.PushBack(root);
}

// The scene stays in the list while its objects are destroyed, so their messages can still find it
// by handle; the entry goes afterwards.
void World::RemoveScene(int handle) {
    UnloadSceneObjects(handle);
    EraseScene(handle);
}

void World::UnloadSceneObjects(int handle) {
    SceneData* scene = FindScene(handle);
    if (scene == nullptr) return;
    // Cleared first, so messages sent during the teardown see the scene as no longer loaded.
    scene->loaded = false;
    DestroyRoots(*scene);
}

void World::EraseScene(int handle) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [handle](const auto& s) { return s->handle == handle; });
    if (it != scenes_.end()) scenes_.erase(it);
    if (activeScene_ == handle) {
        // The first loaded scene that is not persistent takes over. If there is none, 0 matches no
        // scene, and the next ActiveScene call creates an empty one.
        activeScene_ = 0;
        for (const auto& other : scenes_) {
            if (!other->persistent && other->loaded) {
                activeScene_ = other->handle;
                break;
            }
        }
    }
}

}  // namespace engine
