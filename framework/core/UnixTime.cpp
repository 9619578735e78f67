/*
 * Rebases UTC ticks to the 1970 epoch and stops negatives before the unsigned cast, where they
 * would wrap to huge values.
 */
#include "framework/core/UnixTime.h"

#include "engine/util/TimeSpan.h"

namespace orvo {

std::uint64_t UnixTime::ToSeconds(engine::DateTime time) {
    const std::int64_t ticks = time.ToUniversalTime().Ticks() - engine::DateTime::UnixEpochTicks;
    if (ticks <= 0) return 0;
    return static_cast<std::uint64_t>(ticks / engine::TimeSpan::TicksPerSecond);
}

}  // namespace orvo
