#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace native {

// The desktop's local notifications: a small schedule file in the data folder. A notification
// whose time has come is delivered (logged) and leaves the schedule when the schedule is next
// read, so what a restart finds due is shown once.
class NotificationSchedule {
  public:
    static constexpr std::string_view kHeader = "blocktime-notifications 1";
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    static constexpr std::size_t kMaxEntries = 512;
    static constexpr std::size_t kMaxTextBytes = 1024;

    struct Entry {
        std::uint64_t fireDate = 0;
        std::optional<std::string> identifier;
        std::string body;
        std::string action;
        int badge = -1;
    };
    using Clock = std::function<std::uint64_t()>;

    NotificationSchedule(std::string path, Clock clock);

    // Return the schedule of the build: "notifications.txt" in the data folder, the system clock.
    static NotificationSchedule& Default();
    // Use this schedule from now on (tests); null goes back to the build's.
    static void UseForTesting(std::unique_ptr<NotificationSchedule> schedule);

    // Add a notification; false when it cannot be stored (the schedule is full, a text too long
    // or not UTF-8, the file cannot be written).
    bool Schedule(Entry entry);
    // Remove every notification with the identifier; return how many.
    int Cancel(const std::string& identifier);
    void CancelAll();
    // Return how many notifications wait.
    int Count();
    // Deliver the notifications whose time has come and return them.
    std::vector<Entry> DeliverDue();
    int BadgeNumber();
    void SetBadgeNumber(int badge);

    static std::optional<std::vector<Entry>> Parse(std::string_view text, std::string* error);
    static std::optional<std::string> Write(const std::vector<Entry>& entries);

  private:
    std::vector<Entry> Load();
    bool Store(const std::vector<Entry>& entries);

    std::string path_;
    Clock clock_;
    std::mutex mutex_;
    int badge_ = 0;
};

}  // namespace native
