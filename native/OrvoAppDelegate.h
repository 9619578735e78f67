#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace native {

// The application notifications the plugin fans out.
enum class AppNotification {
    DidBecomeActive,
    WillResignActive,
    DidEnterBackground,
    WillEnterForeground,
    MemoryWarning,
};

// A native listener of application notifications; it overrides the ones it cares for.
class AppListener {
  public:
    virtual ~AppListener() = default;
    virtual void OnApplicationDidBecomeActive() {}
    virtual void OnApplicationWillResignActive() {}
    virtual void OnApplicationDidEnterBackground() {}
    virtual void OnApplicationWillEnterForeground() {}
    virtual void OnApplicationDidReceiveMemoryWarning() {}
};

using NativeHandler = void (*)();

// Receives the application notifications on the main thread: calls the native handler of each,
// then every listener in the order added.
class OrvoAppDelegate {
  public:
    void SetHandler(AppNotification notification, NativeHandler handler);
    // Listeners are held weakly: one that is gone is skipped and dropped.
    void AddListener(const std::shared_ptr<AppListener>& listener);
    void RemoveListener(const std::shared_ptr<AppListener>& listener);
    // Fan one notification out. Changes made meanwhile take effect, in the order they were
    // made, once it ends, so a listener added and removed during it ends up removed.
    void Deliver(AppNotification notification);
    // Return how many listeners are registered (changes waiting for a fan-out not counted).
    int ListenerCount() const;

  private:
    struct Change {
        bool add;
        std::weak_ptr<AppListener> listener;
    };
    void Apply(const Change& change);

    mutable std::mutex mutex_;
    NativeHandler handlers_[5] = {};
    std::vector<std::weak_ptr<AppListener>> listeners_;
    std::vector<Change> pending_;
    bool delivering_ = false;
};

}  // namespace native
