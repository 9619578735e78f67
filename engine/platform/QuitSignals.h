#pragma once

namespace engine {

// Turns SIGINT, SIGTERM and SIGHUP (the terminal closed) into a quit request the frame loop polls,
// so the game quits through its normal path (OnApplicationQuit, then objects destroyed) instead of
// dying mid-frame. A second signal before Clear ends the process at once, in case the quit itself
// hangs.
class QuitSignals {
  public:
    // Install the handlers (again: harmless). Return false if the system refused.
    static bool Install();
    // Restore the handlers that were there before Install.
    static void Uninstall();
    // Return whether one of the signals arrived since Install or the last Clear.
    static bool received();
    // Return the number of the last signal received, 0 if none.
    static int lastSignal();
    // Forget received signals.
    static void Clear();
};

}  // namespace engine
