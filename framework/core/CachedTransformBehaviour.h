#pragma once

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace orvo {

// A component base that looks its transform up once and keeps it, and that can turn its
// object's transform into a RectTransform on demand. Base of the framework root, the tween
// target adapters and the platform service components.
class CachedTransformBehaviour : public engine::MonoBehaviour {
  public:
    // Return the object's transform, looked up again only when the cached one was destroyed.
    engine::Transform* Transform();
    // Return the object's transform as a RectTransform, replacing a plain Transform once.
    engine::RectTransform* RectTransform();
    // Return whether the object's transform is a RectTransform.
    bool IsRectTransform();

  protected:
    engine::Handle<engine::Transform> cachedTransform;
    bool isRectTransform = false;
};

}  // namespace orvo
