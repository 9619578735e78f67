#pragma once

#include <chrono>
#include <optional>

namespace engine {

// Decides how long to wait between frames so the loop runs at the target frame rate. The
// clock is passed in, so the rule is testable without sleeping.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // Refresh assumed for a display that does not report one.
    static constexpr int kDefaultRefreshRate = 60;

    // Return the rate a window's frames are paced to: the target frame rate, or the display's
    // refresh when that is lower or no target is set (rates <= 0). Frames are never faster
    // than the display can show them.
    static int PacedRate(int targetFrameRate, int refreshRate);
    // Return the length of one frame at the rate (0 for rates <= 0).
    static Clock::duration Interval(int rate);

    // Return how long to wait after a frame that ended at `now`; 0 for rates <= 0 (unlimited).
    // A loop that falls more than one frame behind starts afresh instead of rushing frames to
    // catch up.
    Clock::duration NextWait(int targetFrameRate, Clock::time_point now);
    // Take a frame that ended at `now` as on the beat without waiting: presenting it already
    // waited for the display's refresh.
    void Restart(int targetFrameRate, Clock::time_point now);
    // Wait as NextWait says, on the real clock.
    void Wait(int targetFrameRate);

  private:
    std::optional<Clock::time_point> deadline_;
    int rate_ = 0;
};

}  // namespace engine
