#include "engine/core/MonoBehaviour.h"

namespace engine {

MonoBehaviour::~MonoBehaviour() = default;

}  // namespace engine
