/*
 * Builds notifications, filling in what the caller leaves out: an empty body, and the alert action
 * from the framework settings.
 */
#include "framework/services/LocalNotification.h"

#include "framework/core/FrameworkSettings.h"

namespace orvo {

LocalNotification::LocalNotification(std::string identifier)
    : LocalNotification(std::move(identifier), std::string()) {}

// The action is copied at construction, so a later change of the setting does not reach this
// notification.
LocalNotification::LocalNotification(std::string identifier, std::string body)
    : identifier_(std::move(identifier)),
      alertAction_(FrameworkSettings::Current().notificationAction),
      body_(std::move(body)) {}

LocalNotification::LocalNotification(std::string identifier, std::string alertAction,
                                     std::string body)
    : identifier_(std::move(identifier)),
      alertAction_(std::move(alertAction)),
      body_(std::move(body)) {}

}  // namespace orvo
