#pragma once

#include <string_view>

namespace orvo {

// Report hooks the game calls at notable moments. This build reports nothing.
class ReportHook {
  public:
    ReportHook() = delete;

    // Report that a numbered moment was reached.
    static void Notify(int id);
    // Report a new value of a named quantity (coins, highest level, unlocked characters...).
    static void ReportValue(std::string_view eventId, int value);
    // Send whatever reports are pending.
    static void Flush();
};

}  // namespace orvo
