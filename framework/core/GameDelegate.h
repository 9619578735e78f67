#pragma once

#include "engine/core/MonoBehaviour.h"

namespace orvo {

// The game's hook into the application lifecycle: sits on the host object beside Game, which
// calls these when the app starts, resumes, pauses and quits.
class GameDelegate : public engine::MonoBehaviour {
  public:
    // Called once when the first host wakes, before the first OnResume.
    virtual void OnStart() {}
    // Called when the app becomes active.
    virtual void OnResume() {}
    // Called when the app goes to the background, quits or loses its host.
    virtual void OnPause() {}
    // Called when the app quits.
    virtual void OnQuit() {}
};

}  // namespace orvo
