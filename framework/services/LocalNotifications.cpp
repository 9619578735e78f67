/*
 * Forwards the static notification calls to one implementation kept in a slot. The plugin-backed
 * one is made on first use unless another was set before. Schedule turns away past times here, so
 * an implementation does not have to check them.
 */
#include "framework/services/LocalNotifications.h"

#include "engine/util/Debug.h"
#include "framework/core/FrameworkRoot.h"
#include "framework/core/UnixTime.h"
#include "native/OrvoPlugin.h"

namespace orvo {

namespace {
// Notifications through the plugin's scheduler. The notification's own action is not sent:
// the system's default action text applies.
class NativeLocalNotifications : public LocalNotificationsImpl {
  public:
    bool IsSupported() override { return true; }
    void Register() override { OrvoLocalNotifications_Register(); }
    void Schedule(const LocalNotification& notification, engine::DateTime fireTime) override {
        OrvoLocalNotifications_Schedule(notification.Identifier().c_str(),
                                        notification.Body().c_str(), nullptr, -1,
                                        UnixTime::ToSeconds(fireTime));
    }
    void Cancel(const std::string& identifier) override {
        OrvoLocalNotifications_Cancel(identifier.c_str());
    }
    void CancelAll() override { OrvoLocalNotifications_CancelAll(); }
    int Count() override { return OrvoLocalNotifications_Count(); }
};

// A static inside the function is built on the first call, so the slot is ready even for code that
// runs during static initialization.
std::unique_ptr<LocalNotificationsImpl>& Slot() {
    static std::unique_ptr<LocalNotificationsImpl> implementation;
    return implementation;
}
}  // namespace

// The framework root is initialized only when the plugin-backed implementation has to be made; one
// set by SetImplementation is returned without it.
LocalNotificationsImpl& LocalNotifications::Implementation() {
    auto& slot = Slot();
    if (!slot) {
        FrameworkRoot::EnsureInitialized();
        slot = std::make_unique<NativeLocalNotifications>();
    }
    return *slot;
}

// Replacing destroys the previous implementation, so a reference to it must not be kept across
// this call.
void LocalNotifications::SetImplementation(std::unique_ptr<LocalNotificationsImpl> implementation) {
    Slot() = std::move(implementation);
}

bool LocalNotifications::IsSupported() {
    return Implementation().IsSupported();
}

void LocalNotifications::Register() {
    Implementation().Register();
}

void LocalNotifications::Schedule(const LocalNotification& notification,
                                  engine::DateTime fireTime) {
    LocalNotificationsImpl& implementation = Implementation();
    // Both times are compared in UTC, so a local fire time is judged by its instant. A time equal
    // to now counts as passed.
    if (fireTime.ToUniversalTime() <= engine::DateTime::UtcNow()) {
        engine::Debug::LogWarning(
            "LocalNotifications: the fire time has passed; the notification '" +
            notification.Identifier() + "' is not scheduled");
        return;
    }
    implementation.Schedule(notification, fireTime);
}

void LocalNotifications::Schedule(const std::string& identifier, const std::string& body,
                                  engine::DateTime fireTime) {
    // The notification built here takes its alert action from the settings.
    Schedule(LocalNotification(identifier, body), fireTime);
}

void LocalNotifications::Cancel(const std::string& identifier) {
    Implementation().Cancel(identifier);
}

void LocalNotifications::CancelAll() {
    Implementation().CancelAll();
}

int LocalNotifications::Count() {
    return Implementation().Count();
}

}  // namespace orvo
