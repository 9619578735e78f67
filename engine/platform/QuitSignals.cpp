#include "engine/platform/QuitSignals.h"

#include <signal.h>

#include <atomic>

namespace engine {
namespace {

// Only lock-free atomics may be touched from a signal handler.
std::atomic<int> gLastSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction gPreviousInt;
struct sigaction gPreviousTerm;
bool gInstalled = false;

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
    if (sigaction(SIGINT, &action, &gPreviousInt) != 0) return false;
    if (sigaction(SIGTERM, &action, &gPreviousTerm) != 0) {
        sigaction(SIGINT, &gPreviousInt, nullptr);
        return false;
    }
    gInstalled = true;
    return true;
}

void QuitSignals::Uninstall() {
    if (!gInstalled) return;
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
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
