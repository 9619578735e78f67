#pragma once

namespace content {

// Register the framework's resources: the host prefab, the settings asset and the particle
// effect prefab. Call once at start-up, before the first host look-up; calling again
// re-registers the same builders.
void RegisterFrameworkContent();

}  // namespace content
