#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Something attached to a game object. Engine components (colliders, renderers) and game
// components (through MonoBehaviour) derive from it. Components are created only by
// GameObject::AddComponent and freed by the engine.
class Component : public Object {
  public:
    ~Component() override;

    // Return the game object the component is attached to.
    GameObject& gameObject() const { return *gameObject_; }
    // Return the game object's transform.
    Transform& transform() const;
    // A component shares its game object's name.
    const std::string& name() const override;
    void SetName(std::string name) override;
    // Return the game object's tag, and whether it equals tag.
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    bool IsPendingDestroy() const override;

    // Component look-ups on this component's game object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Lifecycle messages, in this order: Awake once, when the object is first active; OnEnable
    // each time the component becomes active and enabled; OnDisable when it stops being so;
    // OnDestroy once, before it is freed (only when Awake ran).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Return the descriptor of the component's class.
    const ComponentType& componentType() const noexcept { return *type_; }

    // Components live in the engine's slabs (see ComponentAllocator). Over-aligned classes
    // go to the global allocator.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* pointer, std::size_t bytes) noexcept;
    static void* operator new(std::size_t bytes, std::align_val_t alignment) {
        return ::operator new(bytes, alignment);
    }
    static void operator delete(void* pointer, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(pointer, alignment);
    }

    // Per-frame message bits of a class; MonoBehaviour computes them for its subclasses.
    template <class Self>
    static constexpr std::uint8_t EngineMessageMask() {
        return 0;
    }

  protected:
    Component();
    // Whether the component's own switch is on; Behaviour adds the switch.
    virtual bool selfEnabled() const { return true; }
    // Whether its destruction has begun (OnDisable or OnDestroy under way or done).
    bool isBeingDestroyed() const noexcept { return dying_; }

  private:
    friend class GameObject;
    friend class World;
    friend class ComponentIndex;
    friend class CreationOrderList;

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::uint32_t indexSlot_ = 0;  // where its index list last put it (a hint)
    bool indexedActive_ = false;   // filed among the active ones of its class
    bool awake_ = false;           // Awake ran
    bool awakePending_ = false;    // waits for the end of a prefab or scene build
    bool enabledCalled_ = false;   // OnEnable ran and OnDisable has not since
    bool destroyCalled_ = false;   // OnDestroy ran
    bool dying_ = false;           // being destroyed: nothing may wake or enable it
    bool pendingDestroy_ = false;
    bool destroyScheduled_ = false;  // a timed Destroy waits for its deadline
};

namespace detail {
Component* FindFirstComponent(const ComponentQuery& query, bool includeInactive);
void FindAllComponents(const ComponentQuery& query, bool includeInactive,
                       std::vector<Component*>& out);

template <class T>
T* CastFound(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(component);
    } else {
        return dynamic_cast<T*>(component);
    }
}
}  // namespace detail

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    Component* found = detail::FindFirstComponent(ComponentQueryOf<T>(), includeInactive);
    return found != nullptr ? detail::CastFound<T>(found) : nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<Component*> found;
    detail::FindAllComponents(ComponentQueryOf<T>(), includeInactive, found);
    std::vector<T*> result;
    result.reserve(found.size());
    for (Component* component : found)
        result.push_back(detail::CastFound<T>(component));
    return result;
}

}  // namespace engine
