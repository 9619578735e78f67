#pragma once

#include <mutex>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace orvo {

// Base of a component class with one registered instance and four guard flags that can hide
// it. An instance registers itself when it wakes.
template <class T>
class GuardedSingleton : public engine::MonoBehaviour {
  public:
    // Return the registered instance, searching the loaded scenes when there is none.
    static T* Instance() {
        if (!registered_) registered_ = engine::Object::FindObjectOfType<T>();
        return registered_.Get();
    }
    // Return whether an instance is registered and no guard hides it; searches nothing.
    static bool HasInstance() {
        if (guardD || guardA) return false;
        return static_cast<bool>(registered_);
    }

    // Register this instance. Subclasses that override Awake call this first.
    void Awake() override { Register(); }

  protected:
    // Register this component as the instance.
    void Register() { registered_ = static_cast<T*>(this); }
    // Raise guard A when guard B is set.
    static void Guard() {
        if (guardB) guardA = true;
    }

    static inline std::mutex lock;
    static inline bool guardA = false;
    static inline bool guardB = false;
    static inline bool guardC = false;
    static inline bool guardD = false;

  private:
    static inline engine::Handle<T> registered_;
};

}  // namespace orvo
