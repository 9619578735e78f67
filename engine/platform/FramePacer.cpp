/*
 * Works out how long the frame loop sleeps: a rate capped by the display's refresh becomes an
 * interval, and deadline_ carries the schedule from one wait to the next.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

int FramePacer::PacedRate(int targetFrameRate, int refreshRate) {
    const int refresh = refreshRate > 0 ? refreshRate : kDefaultRefreshRate;
    return targetFrameRate > 0 ? std::min(targetFrameRate, refresh) : refresh;
}

FramePacer::Clock::duration FramePacer::Interval(int rate) {
    if (rate <= 0) return Clock::duration::zero();
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::duration FramePacer::WindowInterval(int targetFrameRate, int refreshRate,
                                                       bool vsync) {
    const int rate = PacedRate(targetFrameRate, refreshRate);
    const int refresh = refreshRate > 0 ? refreshRate : kDefaultRefreshRate;
    if (!vsync || rate < refresh) return Interval(rate);
    // Slightly under one refresh, so that a present waiting for the display sets the pace and not
    // this sleep: at 60 Hz, 16.5 ms instead of 16.67.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(0.99 / rate));
}

FramePacer::Clock::duration FramePacer::NextWait(Clock::duration interval, Clock::time_point now) {
    if (interval <= Clock::duration::zero()) {
        deadline_.reset();
        return Clock::duration::zero();
    }
    if (!deadline_ || interval_ != interval) {
        deadline_ = now;
        interval_ = interval;
    }
    *deadline_ += interval;
    // More than one interval late, the schedule restarts from now; a smaller delay is made up by
    // shorter waits, which keeps the average rate.
    if (*deadline_ < now - interval) *deadline_ = now;
    return *deadline_ > now ? *deadline_ - now : Clock::duration::zero();
}

void FramePacer::Wait(Clock::duration interval) {
    const auto wait = NextWait(interval, Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace engine
