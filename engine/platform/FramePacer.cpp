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

FramePacer::Clock::duration FramePacer::NextWait(int targetFrameRate, Clock::time_point now) {
    if (targetFrameRate <= 0) {
        deadline_.reset();
        return Clock::duration::zero();
    }
    const auto interval = Interval(targetFrameRate);
    if (!deadline_ || rate_ != targetFrameRate) {
        deadline_ = now;
        rate_ = targetFrameRate;
    }
    *deadline_ += interval;
    if (*deadline_ < now - interval) *deadline_ = now;
    return *deadline_ > now ? *deadline_ - now : Clock::duration::zero();
}

void FramePacer::Restart(int targetFrameRate, Clock::time_point now) {
    deadline_ = now;
    rate_ = targetFrameRate;
}

void FramePacer::Wait(int targetFrameRate) {
    const auto wait = NextWait(targetFrameRate, Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace engine
