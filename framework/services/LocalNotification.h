#pragma once

#include <string>

namespace orvo {

// A message the system shows at a given time while the game is not running.
class LocalNotification {
  public:
    LocalNotification() = default;
    // The alert action comes from the framework settings.
    explicit LocalNotification(std::string identifier);
    LocalNotification(std::string identifier, std::string body);
    LocalNotification(std::string identifier, std::string alertAction, std::string body);

    // Return the name the notification is cancelled by.
    const std::string& Identifier() const { return identifier_; }
    const std::string& AlertAction() const { return alertAction_; }
    void SetAlertAction(std::string action) { alertAction_ = std::move(action); }
    const std::string& Body() const { return body_; }
    void SetBody(std::string body) { body_ = std::move(body); }

  private:
    std::string identifier_;
    std::string alertAction_;
    std::string body_;
};

}  // namespace orvo
