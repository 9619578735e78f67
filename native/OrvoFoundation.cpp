/*
 * Keeps the plugin's process-wide state and carries its answers and application notifications to
 * the main thread. Start fills the state: the queue, the app delegate, the localization, a frame
 * hook and a window watch. Window events are posted to the queue and end in Notify, while SIGUSR1
 * sets a flag that the frame hook turns into a memory warning. Answers pass from DispatchJson
 * through DispatchResult to DispatchToUnityThread, which drops them while no queue is captured.
 * The extern "C" functions at the end expose part of this to the framework.
 */
#include "native/OrvoFoundation.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/Runtime.h"
#include "engine/resource/Resources.h"
#include "engine/util/MainThreadQueue.h"
#include "native/OrvoLocalization.h"
#include "native/OrvoLog.h"

namespace native {

namespace {

// Several signals before the next frame collapse into one warning. Relaxed order is enough because
// the flag publishes no other data.
std::atomic<bool> memoryWarningRaised{false};

// Only sets the flag: a signal handler may not lock, allocate or log.
extern "C" void OnMemorySignal(int) {
    memoryWarningRaised.store(true, std::memory_order_relaxed);
}

// The mutex is not recursive, so functions here release it before they deliver notifications or
// post work, either of which may lead back into OrvoFoundation. bundleOverride outlives Stop,
// whereas memoryWarningHandler is cleared by it.
struct FoundationState {
    std::mutex mutex;
    engine::MainThreadQueue* queue = nullptr;
    std::shared_ptr<OrvoAppDelegate> appDelegate;
    std::string bundlePath;
    std::string bundleOverride;
    std::unique_ptr<OrvoLocalization> localization;
    NativeHandler memoryWarningHandler = nullptr;
    engine::Runtime* hookedRuntime = nullptr;
    int hookId = 0;
    bool watching = false;
    bool minimized = false;
};

// Never destroyed: services torn down at exit still remove their listeners from it.
FoundationState& State() {
    static auto* state = new FoundationState;
    return *state;
}

// The window's focus and minimize changes stand for the application's lifecycle. SDL may call
// this from the thread that queued the event, so the fan-out is posted to the main thread.
int WatchWindow(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 0;
    FoundationState& state = State();
    switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            OrvoFoundation::DispatchToUnityThread(
                [] { OrvoFoundation::Notify(AppNotification::DidBecomeActive); });
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            OrvoFoundation::DispatchToUnityThread(
                [] { OrvoFoundation::Notify(AppNotification::WillResignActive); });
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            state.minimized = true;
            OrvoFoundation::DispatchToUnityThread(
                [] { OrvoFoundation::Notify(AppNotification::DidEnterBackground); });
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // SDL also reports a restore when a maximized window returns to its normal size. Only
            // one that follows a minimize means the application came back to the foreground.
            if (state.minimized) {
                state.minimized = false;
                OrvoFoundation::DispatchToUnityThread(
                    [] { OrvoFoundation::Notify(AppNotification::WillEnterForeground); });
            }
            break;
        default:
            break;
    }
    return 0;
}

// Read the signal's flag once per frame, just before the main-thread queue is drained.
void HookFrame(FoundationState& state) {
    engine::Runtime* runtime = engine::Runtime::Current();
    // Starting again under the same runtime must not add a second hook. A different runtime gets
    // its own, and without a runtime the signal's flag is not read.
    if (runtime == nullptr || runtime == state.hookedRuntime) return;
    state.hookedRuntime = runtime;
    state.hookId = runtime->AddHook(engine::FramePhase::BeginFrame, [] {
        // Reading and clearing are one step, so a signal that arrives during the notification
        // raises the flag again for the next frame instead of being lost.
        if (memoryWarningRaised.exchange(false, std::memory_order_relaxed)) {
            OrvoFoundation::Notify(AppNotification::MemoryWarning);
        }
    });
}

}  // namespace

void OrvoFoundation::Start() {
    FoundationState& state = State();
    {
        std::lock_guard lock(state.mutex);
        state.queue = &engine::MainThreadQueue::Instance();
        // A new start begins with no listeners: those added to the previous delegate have to be
        // added again.
        state.appDelegate = std::make_shared<OrvoAppDelegate>();
        // The framework sets the handler before it starts the plugin; the new delegate keeps it.
        state.appDelegate->SetHandler(AppNotification::MemoryWarning, state.memoryWarningHandler);
        state.bundlePath = state.bundleOverride.empty()
                               ? engine::Resources::assetsRoot() + "/native/OrvoFoundation.bundle"
                               : state.bundleOverride;
    }
    // Needs the bundlePath chosen above. Pointers from an earlier Localization() call end here.
    state.localization = std::make_unique<OrvoLocalization>(state.bundlePath);
    HookFrame(state);
    std::signal(SIGUSR1, OnMemorySignal);
    // A second watch would post each window change twice after a repeated Start.
    if (!state.watching) {
        SDL_AddEventWatch(WatchWindow, nullptr);
        state.watching = true;
    }
}

bool OrvoFoundation::IsStarted() {
    std::lock_guard lock(State().mutex);
    return State().queue != nullptr;
}

// Undoes Start, beginning with the event sources, so that no new window event or signal arrives
// while the rest is taken down. After a Stop the memory warning handler must be set again; a
// repeated Start alone keeps it.
void OrvoFoundation::Stop() {
    FoundationState& state = State();
    if (state.watching) {
        SDL_DelEventWatch(WatchWindow, nullptr);
        state.watching = false;
    }
    std::signal(SIGUSR1, SIG_DFL);
    memoryWarningRaised.store(false);
    // The remembered runtime may already be destroyed, so it is only compared, and is used only
    // when it is still the current one.
    if (state.hookedRuntime != nullptr && state.hookedRuntime == engine::Runtime::Current()) {
        state.hookedRuntime->RemoveHook(state.hookId);
    }
    state.hookedRuntime = nullptr;
    state.localization.reset();
    std::lock_guard lock(state.mutex);
    state.queue = nullptr;
    state.appDelegate.reset();
    state.memoryWarningHandler = nullptr;
}

// The queue pointer is read under the mutex and posted to after its release. Work dropped here is
// not kept for a later Start, so its callback does not run.
void OrvoFoundation::DispatchToUnityThread(std::function<void()> work) {
    engine::MainThreadQueue* queue = nullptr;
    {
        std::lock_guard lock(State().mutex);
        queue = State().queue;
    }
    if (queue == nullptr) {
        OrvoLog::Foundation().Error("The plugin is not started; an answer is dropped");
        return;
    }
    queue->Post(std::move(work));
}

void OrvoFoundation::DispatchResult(OrvoResultCallback callback, int requestId,
                                    std::optional<std::string> text) {
    if (callback == nullptr) return;
    // The closure owns the text, so the pointer the callback receives is valid only during that
    // call; a receiver that keeps the text must copy it. An empty text arrives as "" and not as
    // null.
    DispatchToUnityThread([callback, requestId, text = std::move(text)] {
        callback(requestId, text ? text->c_str() : nullptr);
    });
}

void OrvoFoundation::DispatchJson(OrvoResultCallback callback, int requestId,
                                  const JsonText& envelope) {
    std::optional<std::string> text = envelope.Write();
    if (!text) OrvoLog::Foundation().Error("JSON serialization error: the answer is not JSON");
    DispatchResult(callback, requestId, std::move(text));
}

// The stored copy serves the next Start, and the running delegate, if there is one, is updated at
// once. This takes the delegate's mutex while holding the state's; Deliver calls out with neither
// held, so a handler may call this.
void OrvoFoundation::SetMemoryWarningHandler(NativeHandler handler) {
    std::lock_guard lock(State().mutex);
    State().memoryWarningHandler = handler;
    if (State().appDelegate) {
        State().appDelegate->SetHandler(AppNotification::MemoryWarning, handler);
    }
}

// The state keeps ownership: the pointer must not be kept across a Stop or a new Start.
OrvoAppDelegate* OrvoFoundation::AppDelegate() {
    std::lock_guard lock(State().mutex);
    return State().appDelegate.get();
}

// Without a delegate the listener is silently not registered, so add it after Start.
void OrvoFoundation::AddAppListener(const std::shared_ptr<AppListener>& listener) {
    if (OrvoAppDelegate* delegate = AppDelegate()) delegate->AddListener(listener);
}

void OrvoFoundation::RemoveAppListener(const std::shared_ptr<AppListener>& listener) {
    if (OrvoAppDelegate* delegate = AppDelegate()) delegate->RemoveListener(listener);
}

void OrvoFoundation::Notify(AppNotification notification) {
    std::shared_ptr<OrvoAppDelegate> delegate;
    {
        std::lock_guard lock(State().mutex);
        // The shared copy keeps the delegate alive to the end of Deliver, even when a listener
        // calls Stop.
        delegate = State().appDelegate;
    }
    if (delegate) delegate->Deliver(notification);
}

// Empty until the first Start, and unchanged by Stop.
const std::string& OrvoFoundation::BundlePath() {
    return State().bundlePath;
}

OrvoLocalization* OrvoFoundation::Localization() {
    return State().localization.get();
}

// An empty path returns to the folder under the assets root.
void OrvoFoundation::SetBundlePath(std::string path) {
    std::lock_guard lock(State().mutex);
    State().bundleOverride = std::move(path);
}

// An error outweighs resultCode. Request 7 with code 0 gives rc 0 and request_id 7; the same with
// error code 3 gives rc 1, request_id 7 and error_code 3. Request -1 leaves request_id out.
JsonText OrvoFoundation::Envelope(int requestId, int resultCode,
                                  const std::optional<SystemError>& error) {
    JsonText envelope = JsonText::MakeObject();
    envelope.Set("rc", error ? 1 : resultCode);
    if (requestId >= 0) envelope.Set("request_id", requestId);
    if (error) {
        envelope.Set("error_code", error->code);
        envelope.Set("error_message", error->message);
    }
    return envelope;
}

}  // namespace native

using native::OrvoFoundation;

extern "C" {

void OrvoFoundation_Start(void) {
    OrvoFoundation::Start();
}

void OrvoFoundation_SetMemoryWarningHandler(OrvoHandler handler) {
    OrvoFoundation::SetMemoryWarningHandler(handler);
}

int OrvoFoundation_LogLevel(void) {
    return native::OrvoLog::Foundation().Level();
}

void OrvoFoundation_SetLogLevel(int level) {
    native::OrvoLog::Foundation().SetLevel(level);
}

// Delivers at once on the calling thread, without the signal's flag or the queue.
void OrvoFoundation_SimulateMemoryWarning(void) {
    OrvoFoundation::Notify(native::AppNotification::MemoryWarning);
}

// The copy comes from malloc, so the receiver owns it and must release it with free. Null comes
// back for a null text and when memory runs out.
char* OrvoFoundation_CopyString(const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t length = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // extern "C"
