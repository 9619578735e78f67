/*
 * Caches one transform handle and a flag that records a confirmed RectTransform, so later calls
 * can skip the lookup and the type test.
 */
#include "framework/core/CachedTransformBehaviour.h"

#include <typeinfo>

#include "engine/core/GameObject.h"

namespace orvo {

engine::Transform* CachedTransformBehaviour::Transform() {
    if (!cachedTransform) cachedTransform = GetComponent<engine::Transform>();
    return cachedTransform.Get();
}

bool CachedTransformBehaviour::IsRectTransform() {
    if (isRectTransform) return true;
    engine::Transform* transform = Transform();
    // The null test comes first because typeid on a dereferenced null pointer throws. The match is
    // exact, so a class derived from RectTransform gives false.
    isRectTransform = transform != nullptr && typeid(*transform) == typeid(engine::RectTransform);
    return isRectTransform;
}

engine::RectTransform* CachedTransformBehaviour::RectTransform() {
    if (!isRectTransform || !cachedTransform) {
        if (dynamic_cast<engine::RectTransform*>(Transform()) == nullptr) {
            cachedTransform = gameObject().AddComponent<engine::RectTransform>();
        }
        isRectTransform = true;
    }
    return dynamic_cast<engine::RectTransform*>(cachedTransform.Get());
}

}  // namespace orvo
