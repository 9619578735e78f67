#pragma once

namespace game {

// Register the game's resources (prefabs, data assets) by path. Call once at start-up, after the
// framework's and the time-control system's content; calling again re-registers them.
void RegisterGameContent();

}  // namespace game
