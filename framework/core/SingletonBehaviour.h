#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/util/Debug.h"

namespace orvo {

// Base of a component class with one registered instance, found in the loaded scenes on
// demand. A second instance replaces the first after an error naming the class; destroying
// any instance clears the registration.
template <class T>
class SingletonBehaviour : public engine::MonoBehaviour {
  public:
    // Return the registered instance, searching the loaded scenes when there is none. Never
    // creates one.
    static T* Instance() {
        if (!registered_) registered_ = engine::Object::FindObjectOfType<T>();
        return registered_.Get();
    }
    // Return whether an instance exists (searching as Instance does).
    static bool Exists() { return Instance() != nullptr; }

    // Register this instance. Subclasses that override Awake call this first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        // A look-up may have registered this very instance before it woke: not a duplicate.
        T* current = registered_.Get();
        if (current != nullptr && current != self) {
            engine::Debug::LogError("SingletonBehaviour: a second " +
                                    engine::ComponentTypeOf<T>().Name() +
                                    " woke up; it replaces the registered one");
        }
        registered_ = self;
    }
    void OnDestroy() override { registered_.Reset(); }

  private:
    static inline engine::Handle<T> registered_;
};

}  // namespace orvo
