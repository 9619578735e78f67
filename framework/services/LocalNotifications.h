#pragma once

#include <memory>
#include <string>

#include "engine/util/DateTime.h"
#include "framework/services/LocalNotification.h"

namespace orvo {

// The platform's notification scheduler; this base is a platform without one.
class LocalNotificationsImpl {
  public:
    virtual ~LocalNotificationsImpl() = default;
    virtual bool IsSupported() { return false; }
    virtual void Register() {}
    virtual void Schedule(const LocalNotification&, engine::DateTime) {}
    virtual void Cancel(const std::string&) {}
    virtual void CancelAll() {}
    virtual int Count() { return 0; }
};

// Local notifications: scheduled by identifier, body and fire time, cancelled by identifier or
// all at once. Made on first use; the framework root must be initialized.
class LocalNotifications {
  public:
    static bool IsSupported();
    // Ask the user to allow notifications, where the platform asks.
    static void Register();
    // Schedule the notification; a time at or before now logs a warning and schedules nothing.
    static void Schedule(const LocalNotification& notification, engine::DateTime fireTime);
    static void Schedule(const std::string& identifier, const std::string& body,
                         engine::DateTime fireTime);
    // Cancel every scheduled notification with the identifier.
    static void Cancel(const std::string& identifier);
    static void CancelAll();
    // Return how many notifications are scheduled.
    static int Count();

    // Use this implementation from now on (a test's, or the platform's); null forgets it, so the
    // next use makes the build's one again.
    static void SetImplementation(std::unique_ptr<LocalNotificationsImpl> implementation);

  private:
    static LocalNotificationsImpl& Implementation();
};

}  // namespace orvo
