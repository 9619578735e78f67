#pragma once

#include <chrono>
#include <optional>

namespace engine {

// Decides how long to wait between frames so the loop runs at the target frame rate. The
// clock is passed in, so the rule is testable without sleeping.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // Return how long to wait after a frame that ended at `now`; 0 for rates <= 0 (unlimited).
    // A loop that falls more than one frame behind starts afresh instead of rushing frames to
    // catch up.
    Clock::duration NextWait(int targetFrameRate, Clock::time_point now);
    // Wait as NextWait says, on the real clock.
    void Wait(int targetFrameRate);

  private:
    std::optional<Clock::time_point> deadline_;
    int rate_ = 0;
};

}  // namespace engine
