#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace content {

// Adds the game's own components (its delegate among them) to the host object while the host
// prefab is built, so the host finds them when it wakes.
using HostExtension = std::function<void(engine::GameObject& host)>;

// Set the extension the host prefab runs after building the framework's part; an empty one
// leaves the host without a game delegate. Takes effect for hosts instantiated afterwards.
void SetHostExtension(HostExtension extension);

// Register the framework's resources: the host prefab, the settings asset and the particle
// effect prefab. Call once at start-up, before the first host look-up; calling again
// re-registers the same builders.
void RegisterFrameworkContent();

}  // namespace content
