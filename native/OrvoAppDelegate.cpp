/*
 * Fans one application notification out to a native handler and then to weakly held listeners.
 * Deliver copies both under the mutex and calls them after releasing it, so either may call back
 * into this object without deadlocking. While delivering_ is set, adding or removing a listener
 * only queues a Change; the end of the fan-out runs the queue through Apply and sweeps out expired
 * listeners.
 */
#include "native/OrvoAppDelegate.h"

#include <algorithm>
#include <string>

#include "native/OrvoLog.h"

namespace native {

namespace {
struct NotificationNames {
    const char* received;
    const char* method;
};
NotificationNames NamesOf(AppNotification notification) {
    switch (notification) {
        case AppNotification::DidBecomeActive:
            return {"onApplicationDidBecomeActive received", "onApplicationDidBecomeActive"};
        case AppNotification::WillResignActive:
            return {"onApplicationWillResignActive received", "onApplicationWillResignActive"};
        case AppNotification::DidEnterBackground:
            return {"onApplicationDidEnterBackground received", "onApplicationDidEnterBackground"};
        case AppNotification::WillEnterForeground:
            return {"onApplicationWillEnterForeground received",
                    "onApplicationWillEnterForeground"};
        case AppNotification::MemoryWarning:
            return {"Memory warning received", "onApplicationDidReceiveMemoryWarning"};
    }
    return {"", ""};
}

void Notify(AppListener& listener, AppNotification notification) {
    switch (notification) {
        case AppNotification::DidBecomeActive:
            listener.OnApplicationDidBecomeActive();
            break;
        case AppNotification::WillResignActive:
            listener.OnApplicationWillResignActive();
            break;
        case AppNotification::DidEnterBackground:
            listener.OnApplicationDidEnterBackground();
            break;
        case AppNotification::WillEnterForeground:
            listener.OnApplicationWillEnterForeground();
            break;
        case AppNotification::MemoryWarning:
            listener.OnApplicationDidReceiveMemoryWarning();
            break;
    }
}

// Compares ownership rather than addresses, so an expired entry can be tested too. The entry keeps
// its control block alive, so a new listener that reuses a dead one's address does not match it.
bool Same(const std::weak_ptr<AppListener>& a, const std::shared_ptr<AppListener>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

void OrvoAppDelegate::SetHandler(AppNotification notification, NativeHandler handler) {
    std::lock_guard lock(mutex_);
    // The enumerators count from 0, so MemoryWarning uses slot 4, the last of handlers_; a sixth
    // notification needs a larger array. A null handler empties the slot.
    handlers_[static_cast<int>(notification)] = handler;
}

void OrvoAppDelegate::AddListener(const std::shared_ptr<AppListener>& listener) {
    if (!listener) return;
    std::lock_guard lock(mutex_);
    const Change change{true, listener};
    // The running fan-out works on its own copy, so a listener added now first hears a later
    // notification.
    if (delivering_) {
        pending_.push_back(change);
    } else {
        Apply(change);
    }
}

void OrvoAppDelegate::RemoveListener(const std::shared_ptr<AppListener>& listener) {
    if (!listener) return;
    std::lock_guard lock(mutex_);
    const Change change{false, listener};
    if (delivering_) {
        pending_.push_back(change);
    } else {
        Apply(change);
    }
}

// The caller must hold mutex_. Adding a listener twice leaves one entry at its first position,
// removing an unknown one does nothing, and a change whose listener died while it waited is
// dropped.
void OrvoAppDelegate::Apply(const Change& change) {
    const auto target = change.listener.lock();
    if (!target) return;
    const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                 [&](const auto& entry) { return Same(entry, target); });
    if (change.add) {
        if (it == listeners_.end()) listeners_.push_back(change.listener);
    } else if (it != listeners_.end()) {
        listeners_.erase(it);
    }
}

void OrvoAppDelegate::Deliver(AppNotification notification) {
    const NotificationNames names = NamesOf(notification);
    NativeHandler handler = nullptr;
    std::vector<std::weak_ptr<AppListener>> listeners;
    {
        std::lock_guard lock(mutex_);
        // A fan-out started by a listener's own call runs over the same snapshot rules.
        delivering_ = true;
        handler = handlers_[static_cast<int>(notification)];
        listeners = listeners_;
    }
    OrvoLog& log = OrvoLog::Foundation();
    log.Debug(names.received);
    if (handler != nullptr) handler();
    // The count is that of the copy, expired entries included.
    log.Debug(std::string("Send ") + names.method + " to " + std::to_string(listeners.size()) +
              " listeners");
    for (const auto& entry : listeners) {
        // The shared pointer keeps the listener alive for the length of its call. One removed
        // earlier in this fan-out is still in the copy and is still called.
        if (auto listener = entry.lock()) Notify(*listener, notification);
    }
    std::lock_guard lock(mutex_);
    delivering_ = false;
    std::vector<Change> pending;
    pending.swap(pending_);
    for (const Change& change : pending)
        Apply(change);
    // Expired entries leave listeners_ only here, so ListenerCount may include dead listeners
    // until a fan-out ends.
    std::erase_if(listeners_, [](const auto& entry) { return entry.expired(); });
}

int OrvoAppDelegate::ListenerCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(listeners_.size());
}

}  // namespace native
