#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/util/Exceptions.h"

namespace engine {

class RectTransform;
class Scene;

// A thing in a scene: a named, layered, switchable holder of components, placed by its
// Transform. Created by GameObject::Create or Instantiate, freed by Destroy.
class GameObject final : public Object {
  public:
    // Construction.
    // Create an active game object with a Transform in the active scene (inside a scene or
    // prefab build: in the scene being built).
    static GameObject* Create(std::string name = "New Game Object");
    // Return the first active game object with the name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);

    // Components.
    // Attach a new component; Awake (and OnEnable when active and enabled) run before this
    // returns. Called by a prefab or scene builder itself, they run instead when that build
    // closes, once the whole tree exists (Instantiate returns with them run); called from a
    // message, even one a build runs, they run at once. Adding a RectTransform replaces the
    // plain Transform, keeping its placement.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Return the first component of class T (or a subclass), in component order, or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Search this object, then its ancestors (active objects only unless includeInactive).
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // Search this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    int componentCount() const noexcept { return static_cast<int>(components_.size()); }
    // Return the component at index in component order (0 is the Transform).
    Component* GetComponentAtIndex(int index) const;
    // Call ReceiveMessage(method) on every MonoBehaviour of an active object.
    void SendMessage(std::string_view method);

    // State.
    Transform& transform() const noexcept { return *transform_; }
    int layer() const noexcept { return layer_; }
    // Set the layer, 0 to 31; others raise ArgumentOutOfRangeException.
    void SetLayer(int layer);
    const std::string& tag() const noexcept { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }
    bool activeSelf() const noexcept { return activeSelf_; }
    bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    // Switch the object; OnEnable/OnDisable and coroutine stops happen at once, children too.
    void SetActive(bool active);
    // Return the scene the object belongs to.
    Scene scene() const;
    bool IsPendingDestroy() const override;

  private:
    friend class World;
    friend class Transform;
    friend class RootList;

    explicit GameObject(std::string name);
    ~GameObject() override;

    void AttachComponent(std::unique_ptr<Component> component, const ComponentType& type);
    void ReplaceTransform(std::unique_ptr<Transform> replacement, const ComponentType& type);
    template <class T>
    static void CollectInChildren(const GameObject& object, bool includeInactive,
                                  std::vector<T*>& out);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    int sceneHandle_ = 0;
    std::uint32_t rootSlot_ = 0;  // its place in the scene's root list, while a root
    int layer_ = 0;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool destroyScheduled_ = false;  // a timed Destroy waits for its deadline
    bool destroying_ = false;        // its destruction has begun: nothing may wake or enable
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component class");
    if constexpr (std::is_same_v<T, Transform>) {
        throw InvalidOperationException("GameObject '" + name() +
                                        "' already has a Transform; it cannot get another");
    } else if constexpr (std::is_base_of_v<Transform, T>) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        ReplaceTransform(std::move(owned), ComponentTypeOf<T>());
        return raw;
    } else {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned), ComponentTypeOf<T>());
        return raw;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_;
    } else {
        for (const auto& component : components_) {
            if (T* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> result;
    for (const auto& component : components_) {
        if (T* match = dynamic_cast<T*>(component.get())) result.push_back(match);
    }
    return result;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* node = transform_; node != nullptr; node = node->parent()) {
        const GameObject& object = node->gameObject();
        if (!includeInactive && !object.activeInHierarchy()) continue;
        if (T* match = object.GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* match = GetComponent<T>()) return match;
    for (int i = 0; i < transform_->childCount(); ++i) {
        if (T* match =
                transform_->GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive))
            return match;
    }
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(const GameObject& object, bool includeInactive,
                                   std::vector<T*>& out) {
    if (!includeInactive && !object.activeInHierarchy_) return;
    for (const auto& component : object.components_) {
        if (T* match = dynamic_cast<T*>(component.get())) out.push_back(match);
    }
    for (int i = 0; i < object.transform_->childCount(); ++i)
        CollectInChildren(object.transform_->GetChild(i)->gameObject(), includeInactive, out);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    CollectInChildren(*this, includeInactive, result);
    return result;
}

// Component's look-ups forward to its game object.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
