#pragma once

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/util/Exceptions.h"
#include "framework/tween/GameObjectTarget.h"

namespace orvo {

// A game object target whose colour belongs to a component of its object. The component is
// kept as a weak handle and fetched again whenever it is missing or was destroyed; an object
// without one raises NullReferenceException, which ends the action that asked.
template <class T>
class ColorComponentTarget : public GameObjectTarget {
  protected:
    T& ColorComponent() {
        T* component = cached_.Get();
        if (component == nullptr) {
            component = gameObject().template GetComponent<T>();
            cached_ = component;
        }
        if (component == nullptr) {
            throw engine::NullReferenceException("Colour target '" + name() + "' has no " +
                                                 engine::ComponentTypeOf<T>().Name());
        }
        return *component;
    }

  private:
    engine::Handle<T> cached_;
};

}  // namespace orvo
