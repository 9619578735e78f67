#pragma once

#include <string_view>

namespace timecontrol {

// Keys of the four global clocks on the Timekeeper prefab.
inline constexpr std::string_view BaseClockKey = "Base";
inline constexpr std::string_view WorldClockKey = "World";
inline constexpr std::string_view PlayerClockKey = "Player";
inline constexpr std::string_view OverlayClockKey = "Overlay";

// Register the time-control resources: the Timekeeper prefab with its four global clocks. Call
// once at start-up, before the first Timekeeper look-up; calling again re-registers it.
void RegisterTimeControlContent();

}  // namespace timecontrol
