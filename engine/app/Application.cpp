/*
 * Holds process-wide settings in file-local state: the save folder behind a mutex, the frame rate
 * and quit request as atomics. The folder is resolved lazily: the first read without a path goes
 * through InitializePersistentDataPath and SetPersistentDataPath, which stores the path and then
 * creates the folder. Quit only raises a flag, which the frame loop has to poll.
 */
#include "engine/app/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "engine/util/TerminalText.h"

#ifndef BLOCKTIME_VERSION
#error "BLOCKTIME_VERSION must be defined by the build"
#endif

namespace engine {
namespace {

constexpr const char* kFolderName = "blocktime";

// Storage threads read the path while the main thread may set it, hence the lock.
struct PathState {
    std::mutex mutex;
    std::string path;
    bool resolved = false;
};

// A function-local static is built on first use, and C++ guarantees that this happens once even
// when several threads arrive together.
PathState& Paths() {
    static PathState state;
    return state;
}

std::atomic<int> gTargetFrameRate{-1};
std::atomic<bool> gQuitRequested{false};

bool CreateFolder(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // The second check also catches a path that exists but is no folder, when creation itself
    // reported no error.
    if (!error && std::filesystem::is_directory(dir, error)) return true;
    Debug::LogError("Application: cannot create the persistent data folder " +
                    TerminalText::Quoted(dir) + ": " +
                    (error ? error.message() : std::string("not a directory")));
    return false;
}

// Only absolute paths count, so a relative HOME falls through to the password database. The result
// is empty when neither source gives one.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    return {};
}

}  // namespace

std::string Application::DefaultPersistentDataPath() {
    // Relative XDG values are invalid by the base directory rules and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return (std::filesystem::path(xdg) / kFolderName).string();
    }
    std::string home = HomeFolder();
    if (home.empty()) {
        // No home at all (a stripped service account): keep saves next to the working folder
        // rather than failing every save.
        Debug::LogWarning("Application: no home folder; saves go to ./blocktime");
        return kFolderName;
    }
    return (std::filesystem::path(home) / ".local" / "share" / kFolderName).string();
}

std::string Application::persistentDataPath() {
    {
        // The lock ends with this block because SetPersistentDataPath takes the same non-recursive
        // mutex; holding it across the call below would deadlock.
        std::lock_guard lock(Paths().mutex);
        if (Paths().resolved) return Paths().path;
    }
    InitializePersistentDataPath();
    std::lock_guard lock(Paths().mutex);
    return Paths().path;
}

bool Application::SetPersistentDataPath(std::string_view dir) {
    if (dir.empty()) {
        throw ArgumentException("Application::SetPersistentDataPath: the folder is empty");
    }
    std::string path(dir);
    {
        std::lock_guard lock(Paths().mutex);
        // The path counts as resolved before the folder is created, so after a failure later reads
        // return this path without trying again.
        Paths().path = path;
        Paths().resolved = true;
    }
    return CreateFolder(path);
}

bool Application::InitializePersistentDataPath() {
    // The default is never empty, as it falls back to the bare folder name, so the empty-path
    // exception cannot arise here.
    return SetPersistentDataPath(DefaultPersistentDataPath());
}

const char* Application::version() {
    return BLOCKTIME_VERSION;
}

SystemLanguage Application::systemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset: with LC_ALL empty, LC_MESSAGES unset
        // and LANG=de_DE.UTF-8, LANG decides.
        if (value != nullptr && value[0] != '\0') return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

int Application::targetFrameRate() {
    // Relaxed order is enough because the number stands alone and no other data is published
    // through it.
    return gTargetFrameRate.load(std::memory_order_relaxed);
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    gTargetFrameRate.store(framesPerSecond, std::memory_order_relaxed);
}

void Application::Quit() {
    gQuitRequested.store(true);
}

bool Application::isQuitRequested() {
    return gQuitRequested.load();
}

void Application::Reset() {
    {
        std::lock_guard lock(Paths().mutex);
        Paths().path.clear();
        // Clearing the flag makes the next persistentDataPath call read the environment and create
        // the folder again.
        Paths().resolved = false;
    }
    gTargetFrameRate.store(-1);
    gQuitRequested.store(false);
}

}  // namespace engine
