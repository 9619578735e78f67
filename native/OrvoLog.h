#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace native {

// A leveled logger of the plugin. Level 0 writes nothing, 1 errors, 2 also warnings, 3 also
// debug lines, 4 also info lines. Lines go to the engine's log.
class OrvoLog {
  public:
    static constexpr int kInitialLevel = 1;

    // The foundation's logger (foundation, alert, notifications, share, localization) and the
    // game service's.
    static OrvoLog& Foundation();
    static OrvoLog& GameCenter();

    int Level() const { return level_.load(std::memory_order_relaxed); }
    void SetLevel(int level) { level_.store(level, std::memory_order_relaxed); }

    // "[Error] message", or "tag: [Error] message" with a tag; likewise the others.
    void Error(std::string_view message, std::string_view tag = {}) const;
    void Warning(std::string_view message, std::string_view tag = {}) const;
    void Debug(std::string_view message, std::string_view tag = {}) const;
    void Info(std::string_view message, std::string_view tag = {}) const;

  private:
    void Write(int minimum, std::string_view label, std::string_view message,
               std::string_view tag) const;

    std::atomic<int> level_{kInitialLevel};
};

}  // namespace native
