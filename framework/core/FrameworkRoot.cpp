/*
 * Runs the framework's start-up and turns application messages into events. Initialize records
 * success only after the platform step returns, and EnsureInitialized reads that flag. Start-up
 * and quitting events go through a helper that empties them, while pause and resume keep their
 * handlers and are gated by the pause state.
 */
#include "framework/core/FrameworkRoot.h"

#include <exception>
#include <utility>

#include "engine/util/Debug.h"
#include "framework/services/FoundationBridge.h"

namespace orvo {

namespace {
// Raise the event's current handlers once and drop them, even when one of them throws.
void RaiseOnce(engine::Event<>& event) {
    if (!event.HasHandlers()) return;
    // The handlers leave the event before they run, so one added during the call lands in the
    // fresh event and waits for the next raise.
    engine::Event<> handlers = std::move(event);
    event = engine::Event<>();
    handlers.Invoke();
}
}  // namespace

FrameworkRoot* FrameworkRoot::Instance() {
    return GetOrCreateRoot<FrameworkRoot, FoundationBridge>();
}

void FrameworkRoot::EnsureInitialized() {
    FrameworkRoot* root = Instance();
    if (root == nullptr || !root->IsInitialized()) {
        throw engine::InvalidOperationException(
            "FrameworkRoot: the framework is not initialized; its start-up has not run or failed");
    }
}

void FrameworkRoot::Initialize() {
    if (isInitialized) return;
    try {
        OnInitialize();
        isInitialized = true;
    } catch (const std::exception& exception) {
        engine::Debug::LogException(exception);
    } catch (...) {
        engine::Debug::LogError("FrameworkRoot: OnInitialize threw a non-standard value");
    }
    // Outside the try block, so waiting handlers also run after a failed start and must check
    // IsInitialized themselves.
    RaiseInitialized();
}

void FrameworkRoot::RaiseInitialized() {
    RaiseOnce(Initialized);
}

void FrameworkRoot::RaiseResumed() {
    if (pauseState) Resumed.Invoke();
}

void FrameworkRoot::RaisePaused() {
    if (!pauseState) Paused.Invoke();
}

void FrameworkRoot::RaiseQuitting() {
    RaiseOnce(Quitting);
}

void FrameworkRoot::HandlePause(bool paused) {
    if (paused) {
        RaisePaused();
    } else {
        RaiseResumed();
    }
}

void FrameworkRoot::HandleQuit() {
    RaisePaused();
    OnQuit();
}

}  // namespace orvo
