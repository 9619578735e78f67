#pragma once

#include <string>
#include <string_view>

#include "framework/core/GameDelegate.h"

namespace game {

// The game's delegate on the host: configures the engine, loads the save data, registers the
// achievements before the game service starts, gives the host its interface sounds and opens the
// start scene; clears pending notifications on resume and saves changed settings on pause. Quit
// keeps the base behaviour, since the host always pauses before it quits.
class GameApp : public orvo::GameDelegate {
  public:
    static constexpr int kTargetFrameRate = 50;
    // The scene a run starts in unless the command line names another.
    static constexpr std::string_view kDefaultStartScene = "Start";

    // Make every host built from now on carry a GameApp.
    static void Install();

    // The scene the next start opens; an empty name restores the default.
    static void SetStartScene(std::string name);
    static const std::string& StartScene();

    // Open every campaign level of the current slot.
    static void UnlockAllLevels();

    void OnStart() override;
    void OnResume() override;
    void OnPause() override;
};

}  // namespace game
