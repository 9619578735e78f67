#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::Clock::duration FramePacer::NextWait(int targetFrameRate, Clock::time_point now) {
    if (targetFrameRate <= 0) {
        deadline_.reset();
        return Clock::duration::zero();
    }
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / targetFrameRate));
    if (!deadline_ || rate_ != targetFrameRate) {
        deadline_ = now;
        rate_ = targetFrameRate;
    }
    *deadline_ += interval;
    if (*deadline_ < now - interval) *deadline_ = now;
    return *deadline_ > now ? *deadline_ - now : Clock::duration::zero();
}

void FramePacer::Wait(int targetFrameRate) {
    const auto wait = NextWait(targetFrameRate, Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace engine
