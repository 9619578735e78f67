/*
 * Checks the LocalNotifications facade against several implementations: the base one that does
 * nothing, a recorder that logs calls, and the desktop's own, which writes a schedule to a text
 * file. The facade checks the time before handing a notification on, so the recorder shows what
 * passed. The implementation and the desktop schedule are process-wide; the fixture resets the
 * first, and the desktop test puts back the second itself.
 */
#include "framework/services/LocalNotifications.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "engine/util/TimeSpan.h"
#include "framework/core/UnixTime.h"
#include "native/NotificationSchedule.h"
#include "tests/framework/services/ServiceFixture.h"

namespace orvo {
namespace {

// Records what the facade hands the platform.
class RecordingNotifications : public LocalNotificationsImpl {
  public:
    // The log belongs to the test, which can still read it after the facade has taken ownership of
    // this object. It must outlive the calls made here.
    explicit RecordingNotifications(std::vector<std::string>& calls) : calls_(calls) {}
    bool IsSupported() override { return true; }
    void Schedule(const LocalNotification& notification, engine::DateTime) override {
        calls_.push_back("schedule " + notification.Identifier() + " " + notification.Body());
    }
    void Cancel(const std::string& identifier) override {
        calls_.push_back("cancel " + identifier);
    }
    void CancelAll() override { calls_.push_back("cancel all"); }
    // Gives the number of logged calls, cancels included, not of pending notifications.
    int Count() override { return static_cast<int>(calls_.size()); }

  private:
    std::vector<std::string>& calls_;
};

class LocalNotificationsTest : public testing::ServiceFixture {};

TEST_F(LocalNotificationsTest, ThePlatformWithoutNotificationsDoesNothing) {
    LocalNotifications::SetImplementation(std::make_unique<LocalNotificationsImpl>());
    EXPECT_FALSE(LocalNotifications::IsSupported());
    LocalNotifications::Register();
    LocalNotifications::CancelAll();
    LocalNotifications::Cancel("daily");
    LocalNotifications::Schedule("daily", "Come back",
                                 engine::DateTime::UtcNow() + engine::TimeSpan::FromHours(1));
    // The notification scheduled an hour ahead is dropped silently, so nothing is counted.
    EXPECT_EQ(LocalNotifications::Count(), 0);
    // A notification without its own action takes the settings' one.
    EXPECT_EQ(LocalNotification("daily", "Come back").AlertAction(), "Play");
    EXPECT_EQ(LocalNotification("daily", "Open", "Come back").AlertAction(), "Open");
}

TEST_F(LocalNotificationsTest, ATimeInThePastIsRefusedWithAWarning) {
    std::vector<std::string> calls;
    LocalNotifications::SetImplementation(std::make_unique<RecordingNotifications>(calls));
    engine::LogCapture log;
    LocalNotifications::Schedule("late", "Too late",
                                 engine::DateTime::UtcNow() - engine::TimeSpan::FromSeconds(1));
    // The facade refuses the time itself, so not even a rejected call reaches the implementation.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Count(engine::LogType::Warning, "late"), 1);
    LocalNotifications::Schedule("soon", "Soon",
                                 engine::DateTime::UtcNow() + engine::TimeSpan::FromMinutes(5));
    LocalNotifications::Cancel("soon");
    LocalNotifications::CancelAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"schedule soon Soon", "cancel soon", "cancel all"}));
}

TEST_F(LocalNotificationsTest, TheDesktopSchedulesWithoutBadgeOrActionAndCancelsByName) {
    const std::string path = (temp_.path() / "schedule.txt").string();
    // A schedule on a temporary file with the real clock in Unix seconds, so the test can read
    // back what was stored. No implementation is set, so the facade uses the desktop's.
    native::NotificationSchedule::UseForTesting(std::make_unique<native::NotificationSchedule>(
        path, [] { return UnixTime::ToSeconds(engine::DateTime::UtcNow()); }));
    EXPECT_TRUE(LocalNotifications::IsSupported());
    const auto soon = engine::DateTime::UtcNow() + engine::TimeSpan::FromHours(2);
    LocalNotifications::Schedule(LocalNotification("daily", "Open", "Come back"), soon);
    LocalNotifications::Schedule("daily", "Again", soon);
    LocalNotifications::Schedule("weekly", "Later", soon);
    // Identifiers need not be unique: the second "daily" is added beside the first. Cancelling
    // "daily" then removes both, which leaves 1.
    EXPECT_EQ(LocalNotifications::Count(), 3);
    // The three are due in two hours, so a delivery now returns none and must leave them stored.
    const auto stored = native::NotificationSchedule::Default().DeliverDue();
    EXPECT_TRUE(stored.empty());
    LocalNotifications::Cancel("daily");
    EXPECT_EQ(LocalNotifications::Count(), 1);
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    // No badge (-1) and no action: the system's own action text applies.
    EXPECT_NE(text.find("\t-1\t=weekly\tLater\t\n"), std::string::npos) << text;
    LocalNotifications::CancelAll();
    EXPECT_EQ(LocalNotifications::Count(), 0);
    // ServiceFixture does not reset this schedule, so without this line later code would go on
    // using the temporary path.
    native::NotificationSchedule::UseForTesting(nullptr);
}

// Derives from EngineTest directly, so no framework root is initialized.
class LocalNotificationsWithoutRootTest : public engine::EngineTest {};

TEST_F(LocalNotificationsWithoutRootTest, TheFirstUseNeedsAnInitializedFramework) {
    // Clears an implementation left by an earlier test; otherwise CancelAll could use that one and
    // never reach the check for the framework.
    LocalNotifications::SetImplementation(nullptr);
    EXPECT_THROW(LocalNotifications::CancelAll(), engine::InvalidOperationException);
}

}  // namespace
}  // namespace orvo
