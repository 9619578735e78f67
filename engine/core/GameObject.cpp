/*
 * Implements the non-template part of GameObject. Creation, lookup, attaching components and
 * switching active state are forwarded to the current World, while messages, layer changes and the
 * destroy test work directly on the object's own fields and its Transform chain.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Guarded.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Current().CreateGameObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view name) {
    return World::Current().FindGameObject(name);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, const ComponentType& type) {
    World::Current().AttachComponent(*this, std::move(component), type);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement,
                                  const ComponentType& type) {
    World::Current().ReplaceTransform(*this, std::move(replacement), type);
}

Component* GameObject::GetComponentAtIndex(int index) const {
    // Checked while still signed: a negative index cast to size_t would become a huge position.
    if (index < 0 || index >= componentCount())
        throw IndexOutOfRangeException("GameObject '" + name() + "' has no component at index " +
                                       std::to_string(index));
    return components_[static_cast<std::size_t>(index)].get();
}

void GameObject::SendMessage(std::string_view method) {
    if (!activeInHierarchy_) return;
    // Handles are collected before any receiver runs, because a receiver may add or destroy
    // components and so change components_ during the loop.
    std::vector<Handle<MonoBehaviour>> receivers;
    for (const auto& component : components_) {
        if (auto* behaviour = dynamic_cast<MonoBehaviour*>(component.get()))
            receivers.emplace_back(behaviour);
    }
    for (const auto& handle : receivers) {
        // Resolved just before the call, so a behaviour freed by an earlier receiver reads as null
        // and is skipped.
        MonoBehaviour* behaviour = handle.Get();
        if (behaviour != nullptr)
            Guarded([&] { behaviour->ReceiveMessage(method); }, "a sent message");
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw ArgumentOutOfRangeException("Layer " + std::to_string(layer) + " of GameObject '" +
                                          name() + "' is outside 0..31");
    // Setting the same layer again sends no notification.
    if (layer == layer_) return;
    layer_ = layer;
    // The layer is stored first, so a watcher that reads it back sees the new value.
    if (TransformWatcher* watcher = transform_->watcher())
        watcher->LayerChanged(*transform_, transform_->watchCookie());
}

void GameObject::SetActive(bool active) {
    World::Current().SetActive(*this, active);
}

Scene GameObject::scene() const {
    return Scene(sceneHandle_);
}

// An object counts as pending when it or any ancestor is marked, so destroying a parent shows on
// its whole subtree before the children carry flags themselves.
bool GameObject::IsPendingDestroy() const {
    for (const Transform* node = transform_; node != nullptr; node = node->parent()) {
        const GameObject& object = node->gameObject();
        if (object.pendingDestroy_ || object.destroyScheduled_ || object.destroying_) return true;
    }
    return false;
}

}  // namespace engine
