/*
 * Gathers an object's MonoBehaviours as weak handles, starting at index 1 because index 0 holds
 * the Transform.
 */
#include "engine/core/MessageReceivers.h"

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {

void CollectBehaviours(const GameObject& object, std::vector<Handle<MonoBehaviour>>& out) {
    for (int i = 1; i < object.componentCount(); ++i) {
        Component* component = object.GetComponentAtIndex(i);
        // The type's flag proves the class, so static_cast suffices.
        if ((component->componentType().messages & kIsMonoBehaviour) != 0)
            out.emplace_back(static_cast<MonoBehaviour*>(component));
    }
}

}  // namespace engine
