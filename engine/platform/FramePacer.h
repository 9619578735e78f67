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
    // refresh when that is lower or no target is set (rates <= 0). Frames are never drawn
    // faster than the display can show them.
    static int PacedRate(int targetFrameRate, int refreshRate);
    // Return the length of one frame at the rate (0 for rates <= 0).
    static Clock::duration Interval(int rate);
    // Return the frame length a window is paced to: one frame at PacedRate, or 1 % less when
    // presenting waits for the display's refresh (vsync) at that rate. Refresh rates are
    // reported in whole hertz (60 for 60.4), and a pacer slower than the display it waits for
    // drifts against it and drops frames; a little faster, it never waits behind vsync.
    static Clock::duration WindowInterval(int targetFrameRate, int refreshRate, bool vsync);

    // Return how long to wait after a frame that ended at `now`, for frames of the interval
    // (0 or less: unlimited). A loop that falls more than one frame behind starts afresh
    // instead of rushing frames to catch up.
    Clock::duration NextWait(Clock::duration interval, Clock::time_point now);
    // The same for frames at the rate (rates <= 0: unlimited).
    Clock::duration NextWait(int targetFrameRate, Clock::time_point now) {
        return NextWait(Interval(targetFrameRate), now);
    }
    // Wait as NextWait says, on the real clock.
    void Wait(Clock::duration interval);

  private:
    std::optional<Clock::time_point> deadline_;
    Clock::duration interval_{};
};

}  // namespace engine
