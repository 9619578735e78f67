#pragma once

#include <string>
#include <string_view>

#include "engine/app/SystemLanguage.h"

namespace engine {

// The platform the game runs on, numbered as saved data and logs expect.
enum class RuntimePlatform { LinuxPlayer = 13 };

// Process-wide application state: where saves live, the version, frame rate and quit requests.
class Application {
  public:
    // Return the folder saves live in ($XDG_DATA_HOME/blocktime unless overridden); it is
    // resolved and created on first use if the shell has not done so at start.
    static std::string persistentDataPath();
    // Use the folder (created with its parents) as the persistent data path. Return false and
    // log an error when it cannot be created; the path is set either way.
    static bool SetPersistentDataPath(std::string_view dir);
    // Resolve the default folder from the environment and create it. Return false on failure.
    static bool InitializePersistentDataPath();
    // Return the default folder: $XDG_DATA_HOME/blocktime when that variable holds an absolute
    // path, else $HOME/.local/share/blocktime (home from the password database if HOME is unset).
    static std::string DefaultPersistentDataPath();

    // Return the game's version text ("0.1.0").
    static const char* version();
    // Return the platform the game runs on.
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    // Return whether the game runs inside an editor (never: there is none).
    static bool isEditor() { return false; }

    // Return the user's language from the locale (LC_ALL, then LC_MESSAGES, then LANG).
    static SystemLanguage systemLanguage();

    // Return the frame rate the shell paces to; -1 (or any value <= 0) means unlimited.
    static int targetFrameRate();
    // Set the frame rate the shell paces to; values <= 0 mean unlimited.
    static void SetTargetFrameRate(int framesPerSecond);

    // Ask the shell to end the frame loop after the current frame.
    static void Quit();
    // Return whether a quit was requested.
    static bool isQuitRequested();

    // Restore the start-up state (no path resolved, unlimited frame rate, no quit request).
    static void Reset();
};

}  // namespace engine
