/*
 * Gives every engine object its identity, a registry slot and a creation-ordered id taken at
 * construction, and turns the static calls on objects into work for the current world. Destroying,
 * instantiating and searching keep no state here: each call looks up World::Current() and forwards
 * to it or to its index, so a current world must be set first. A name takes heap space only when
 * there is one to store.
 */
#include "engine/core/Object.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {

namespace detail {

void ThrowDeadHandle(const std::type_info& type) {
    throw NullReferenceException("The " + DemangledName(type) +
                                 " this handle named has been destroyed or was never set");
}

Component* FindFirstComponent(const ComponentQuery& query, bool includeInactive) {
    return World::Current().index().FindFirst(query, includeInactive);
}

void FindAllComponents(const ComponentQuery& query, bool includeInactive,
                       std::vector<Component*>& out) {
    World::Current().index().FindAll(query, includeInactive, out);
}

}  // namespace detail

// The slot is taken while only the base part exists, so the handle resolves before a derived
// constructor has finished.
Object::Object(std::string name)
    : name_(name.empty() ? nullptr : std::make_unique<std::string>(std::move(name))),
      instanceId_(ObjectRegistry::NextInstanceId()),
      handleId_(ObjectRegistry::Acquire(this)) {}

// Derived destructors have already run here; until this point weak handles still resolve to the
// object being torn down.
Object::~Object() {
    ObjectRegistry::Release(handleId_);
}

const std::string& Object::name() const {
    static const std::string empty;
    return name_ != nullptr ? *name_ : empty;
}

// Once allocated, the string stays: clearing a name leaves an empty string in place, while
// clearing an unnamed object allocates nothing.
void Object::SetName(std::string name) {
    if (name_ != nullptr) {
        *name_ = std::move(name);
    } else if (!name.empty()) {
        name_ = std::make_unique<std::string>(std::move(name));
    }
}

void Object::Destroy(Object* object, float delaySeconds) {
    World::Current().Destroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    World::Current().DestroyImmediate(object);
}

// A component stands for the game object it sits on, which must itself be a root; the parent chain
// is not climbed.
void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr) return;
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    if (gameObject == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object))
            gameObject = &component->gameObject();
    }
    if (gameObject == nullptr) return;  // assets are not in scenes
    if (gameObject->transform().parent() != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects ('" +
                          gameObject->name() + "' has a parent)");
        return;
    }
    World& world = World::Current();
    world.MoveToScene(*gameObject, world.PersistentScene());
}

GameObject* Object::Instantiate(const Prefab& prefab) {
    return World::Current().Instantiate(prefab, nullptr, false, nullptr, nullptr);
}

GameObject* Object::Instantiate(const Prefab& prefab, Transform* parent,
                                bool instantiateInWorldSpace) {
    return World::Current().Instantiate(prefab, parent, instantiateInWorldSpace, nullptr, nullptr);
}

// Position and rotation go on by address where the other overloads pass null, and the world-space
// flag is true even without a parent.
GameObject* Object::Instantiate(const Prefab& prefab, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    return World::Current().Instantiate(prefab, parent, true, &position, &rotation);
}

}  // namespace engine
