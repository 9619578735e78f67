#include "engine/platform/QuitSignals.h"

#include <signal.h>

#include <atomic>
#include <cstddef>
#include <iterator>

namespace engine {
namespace {

// Only lock-free atomics may be touched from a signal handler.
std::atomic<int> gLastSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// SIGHUP comes when the terminal closes: a quit like the others, so the game still saves.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kSignalCount = std::size(kSignals);
struct sigaction gPrevious[kSignalCount];
bool gInstalled = false;

void Restore(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
}

void OnSignal(int number) {
    // A second signal while the first is still being handled means the quit hangs: let the
    // default action end the process.
    if (gLastSignal.exchange(number) != 0) {
        signal(number, SIG_DFL);
        raise(number);
    }
}

}  // namespace

bool QuitSignals::Install() {
    if (gInstalled) return true;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted system calls: the loop polls the flag once per frame anyway.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (sigaction(kSignals[i], &action, &gPrevious[i]) != 0) {
            Restore(i);
            return false;
        }
    }
    gInstalled = true;
    return true;
}

void QuitSignals::Uninstall() {
    if (!gInstalled) return;
    Restore(kSignalCount);
    gInstalled = false;
}

bool QuitSignals::received() {
    return gLastSignal.load() != 0;
}

int QuitSignals::lastSignal() {
    return gLastSignal.load();
}

void QuitSignals::Clear() {
    gLastSignal.store(0);
}

}  // namespace engine
