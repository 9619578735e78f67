#pragma once

#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"

namespace orvo {

// Return the first active T whose object belongs to the scene; null when the scene is not
// loaded (still loading, or gone) or holds none.
template <class T>
T* FindInScene(engine::Scene scene) {
    if (!scene.isLoaded()) return nullptr;
    for (T* candidate : engine::Object::FindObjectsOfType<T>()) {
        if (candidate->gameObject().scene() == scene) return candidate;
    }
    return nullptr;
}

}  // namespace orvo
