#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "native/JsonText.h"
#include "native/OrvoAppDelegate.h"
#include "native/OrvoPlugin.h"

namespace native {

class OrvoLocalization;

// The plugin's foundation: started once by the framework, it captures the queue answers are
// delivered on (the engine's main-thread queue), fans application notifications out, and
// posts every answer to the framework through that queue, never inside the call that asked.
class OrvoFoundation {
  public:
    // Start (again): capture the queue, make a new app delegate, load the plugin bundle's
    // localization, and begin watching the window and SIGUSR1.
    static void Start();
    // Return whether Start ran.
    static bool IsStarted();
    // Forget everything Start made (tests; the game keeps the plugin for the process).
    static void Stop();

    // Run work on the captured queue. Before Start there is none: the work is logged and dropped.
    static void DispatchToUnityThread(std::function<void()> work);
    // Post callback(id, text) to the queue; a null callback posts nothing. A missing text is
    // passed as null.
    static void DispatchResult(OrvoResultCallback callback, int requestId,
                               std::optional<std::string> text);
    // Serialize the envelope and post it; one that cannot be serialized is logged and posted as
    // null text.
    static void DispatchJson(OrvoResultCallback callback, int requestId, const JsonText& envelope);

    // Set the handler a memory warning calls before the listeners; kept across starts.
    static void SetMemoryWarningHandler(NativeHandler handler);
    // Return the app delegate (null before Start).
    static OrvoAppDelegate* AppDelegate();
    static void AddAppListener(const std::shared_ptr<AppListener>& listener);
    static void RemoveAppListener(const std::shared_ptr<AppListener>& listener);
    // Deliver a notification on the main thread now (the window watch and tests call this).
    static void Notify(AppNotification notification);

    // Return the plugin bundle's folder and its localization (null before Start).
    static const std::string& BundlePath();
    static OrvoLocalization* Localization();
    // Use this folder as the plugin bundle from the next Start on (tests; the game uses the
    // built assets' folder).
    static void SetBundlePath(std::string path);

    // Build the result envelope: "rc", "request_id" when requestId >= 0, and "error_code" and
    // "error_message" when an error is given (its rc is then 1).
    struct SystemError {
        std::int64_t code;
        std::string message;
    };
    static JsonText Envelope(int requestId, int resultCode,
                             const std::optional<SystemError>& error = {});
};

}  // namespace native
