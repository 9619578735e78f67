#pragma once

namespace content {

// Register the framework's resources: the host prefab and the settings asset. Call once at
// start-up, before the first host look-up; calling again re-registers the same builders.
void RegisterFrameworkContent();

}  // namespace content
