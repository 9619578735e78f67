#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/util/Exceptions.h"
#include "framework/core/CachedTransformBehaviour.h"

namespace orvo {

// The persistent component that parents the framework's service objects and tells where the
// framework keeps its files. One root is registered for the whole process.
class FrameworkRootBase : public CachedTransformBehaviour {
  public:
    // The name of the root's game object when the framework creates it.
    static constexpr std::string_view RootName = "FrameworkRoot";

    // Return the registered root, or null.
    static FrameworkRootBase* RootInstance();

    // Return the folder the file storage keeps its files in.
    virtual std::string StorageDirectory() const;
    // Return the folder for other framework data.
    virtual std::string DataDirectory() const;

    // Return the registered root as T: a root of class Search found in the loaded scenes, or a
    // new Create on a new persistent object named RootName. Either way the root survives scene
    // loads. A registered root that is not a T raises InvalidCastException.
    template <class T, class Create = T>
    static T* GetOrCreateRoot();
    // Return a T on the root's object or its active children, or a new T on a new child object
    // with the name. No registered root raises NullReferenceException.
    template <class T>
    static T* GetOrCreateRootChild(std::string_view name);

  private:
    static engine::Handle<FrameworkRootBase>& Registered();
};

template <class T, class Create>
T* FrameworkRootBase::GetOrCreateRoot() {
    static_assert(std::is_base_of_v<T, Create>, "the created root must be a T");
    engine::Handle<FrameworkRootBase>& registered = Registered();
    if (!registered) {
        if (T* found = engine::Object::FindObjectOfType<T>()) {
            registered = found;
            // A root placed in a scene must not vanish with that scene; its ancestors go along.
            engine::Object::DontDestroyOnLoad(&found->transform().root().gameObject());
        }
    }
    if (!registered) {
        engine::GameObject* object = engine::GameObject::Create(std::string(RootName));
        Create* created = object->AddComponent<Create>();
        registered = created;
        engine::Object::DontDestroyOnLoad(object);
    }
    FrameworkRootBase* root = registered.Get();
    if (root == nullptr) return nullptr;
    T* typed = dynamic_cast<T*>(root);
    if (typed == nullptr) {
        throw engine::InvalidCastException(
            "FrameworkRootBase::GetOrCreateRoot: the registered root '" + root->name() + "' is a " +
            root->componentType().Name() + ", not the requested class");
    }
    return typed;
}

template <class T>
T* FrameworkRootBase::GetOrCreateRootChild(std::string_view name) {
    FrameworkRootBase* root = Registered().Get();
    if (root == nullptr) {
        throw engine::NullReferenceException(
            "FrameworkRootBase::GetOrCreateRootChild: no framework root is registered for '" +
            std::string(name) + "'");
    }
    engine::Transform* rootTransform = root->Transform();
    if (T* existing = rootTransform->GetComponentInChildren<T>()) return existing;
    engine::GameObject* child = engine::GameObject::Create(std::string(name));
    T* component = child->AddComponent<T>();
    child->transform().SetParent(rootTransform, true);
    return component;
}

}  // namespace orvo
