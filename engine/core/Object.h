#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/ObjectRegistry.h"

namespace engine {

class Component;
class GameObject;
class Prefab;
class Transform;
struct Quaternion;
struct Vector3;

// Base of everything the engine names and hands out weakly: game objects, components, assets.
class Object {
  public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Return the object's name.
    virtual const std::string& name() const;
    // Rename the object.
    virtual void SetName(std::string name);
    // Return the id unique to this object for the whole run; ids grow in creation order.
    std::int64_t GetInstanceID() const noexcept { return instanceId_; }
    // Return whether Destroy was called on the object (or on what owns it) and has yet to act;
    // a timed Destroy counts from the call on, so a pool never hands out what is about to go.
    virtual bool IsPendingDestroy() const { return false; }
    // Return the slot id weak handles use.
    ObjectRegistry::Id handleId() const noexcept { return handleId_; }

    // Destroy a game object (with its children) or a component at the end of the frame, or
    // after delaySeconds of scaled time. Null is ignored.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Destroy at once. For shutdown and tests: never call it on an object a loop is visiting.
    static void DestroyImmediate(Object* object);
    // Move a root game object (or a component's root object) to the persistent scene.
    static void DontDestroyOnLoad(Object* object);

    // Build a copy of the prefab in the active scene. On return every Awake of the new tree has
    // run (of its active part; the rest wakes when activated), nested instantiations included.
    static GameObject* Instantiate(const Prefab& prefab);
    // Build a copy under parent: keeping the prefab's local placement, or treating it as world
    // placement when instantiateInWorldSpace.
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent,
                                   bool instantiateInWorldSpace = false);
    // Build a copy at a world position and rotation, optionally under parent.
    static GameObject* Instantiate(const Prefab& prefab, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);

    // Return the first component of class T (or a subclass) on an active object of the loaded
    // scenes, in creation order; null when none.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    // Return every such component, in creation order.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  protected:
    explicit Object(std::string name = {});

  private:
    // Held apart: components share their game object's name and leave it empty, which keeps
    // them small for the per-frame walks over them.
    std::unique_ptr<std::string> name_;
    std::int64_t instanceId_;
    ObjectRegistry::Id handleId_;
};

template <class T>
ObjectRegistry::Id Handle<T>::IdOf(const T* object) noexcept {
    return static_cast<const Object*>(object)->handleId();
}

}  // namespace engine
