#pragma once

#include "engine/core/GameObject.h"

namespace orvo {

// Return the object's component of type T (or of a type derived from it) that is not marked for
// destruction, or null. A marked one would vanish at the frame's end and take along whatever
// was attached to it.
template <class T>
T* FindLiveComponent(engine::GameObject& object) {
    if (T* first = object.GetComponent<T>(); first == nullptr || !first->IsPendingDestroy()) {
        return first;
    }
    for (T* component : object.GetComponents<T>()) {
        if (!component->IsPendingDestroy()) return component;
    }
    return nullptr;
}

// Return the object's live component of type T (or derived), adding a T when there is none.
template <class T>
T* GetOrAddComponent(engine::GameObject& object) {
    T* found = FindLiveComponent<T>(object);
    return found != nullptr ? found : object.AddComponent<T>();
}

}  // namespace orvo
