#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class MonoBehaviour;

// Append a handle to every MonoBehaviour of the object, enabled or not, in component order.
// Messages that may add or destroy components are sent through handles taken first.
void CollectBehaviours(const GameObject& object, std::vector<Handle<MonoBehaviour>>& out);

}  // namespace engine
