/*
 * Builds, combines and prints durations held as one signed 64-bit tick count. The integer
 * constructors go through CheckedTicks and the floating-point factories through Interval; both
 * check the range in milliseconds before scaling to ticks. Add, Subtract and Negate work on ticks
 * directly and throw instead of wrapping. ToString accepts every tick value, so the error messages
 * can use it.
 */
#include "engine/util/TimeSpan.h"

#include <cmath>
#include <cstdio>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// The largest whole millisecond count whose tick product still fits in 64 bits, 922337203685477.
// Any conversion must stay within plus or minus this before it multiplies.
constexpr std::int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;

TimeSpan Interval(double value, double millisecondsPerUnit, const char* unit) {
    if (std::isnan(value)) {
        throw ArgumentException(std::string("TimeSpan::From") + unit + ": the value is NaN");
    }
    // Adding half a unit away from zero makes the truncating cast below round to nearest: 2.5 ms
    // becomes 3.0 and gives 3, and -2.5 ms becomes -3.0 and gives -3.
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // This has to come before the cast, because converting a double outside the 64-bit range is
    // undefined. Infinities fail the test too.
    if (!(millis > -static_cast<double>(kMaxMilliseconds) &&
          millis < static_cast<double>(kMaxMilliseconds))) {
        throw OverflowException(std::string("TimeSpan::From") + unit + ": " +
                                std::to_string(value) + " is too long a duration");
    }
    return TimeSpan(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// Parts may be negative or exceed their usual limits, since only the total counts: 90 minutes is
// 5400000 ms, the same as 1 hour 30 minutes.
std::int64_t CheckedTicks(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                          std::int64_t seconds, std::int64_t milliseconds) {
    // Each part is an int, so the millisecond total fits in 64 bits before the range check.
    const std::int64_t totalMillis =
        (((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
    if (totalMillis > kMaxMilliseconds || totalMillis < -kMaxMilliseconds) {
        throw ArgumentOutOfRangeException(
            "TimeSpan: " + std::to_string(days) + " days " + std::to_string(hours) + ":" +
            std::to_string(minutes) + ":" + std::to_string(seconds) + " is beyond the tick range");
    }
    return totalMillis * TimeSpan::TicksPerMillisecond;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : ticks_(CheckedTicks(0, hours, minutes, seconds, 0)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(CheckedTicks(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, 86400000.0, "Days");
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, 3600000.0, "Hours");
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, 60000.0, "Minutes");
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, 1000.0, "Seconds");
}
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, 1.0, "Milliseconds");
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    std::int64_t result;
    // The builtin reports overflow without the undefined behaviour of a plain signed addition.
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) {
        throw OverflowException("TimeSpan::Add: " + ToString() + " + " + other.ToString() +
                                " is too long a duration");
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    std::int64_t result;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) {
        throw OverflowException("TimeSpan::Subtract: " + ToString() + " - " + other.ToString() +
                                " is too long a duration");
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // The 64-bit minimum has no positive counterpart, so negating it would overflow.
    if (ticks_ == INT64_MIN) {
        throw OverflowException("TimeSpan::Negate: the minimum duration has no negation");
    }
    return TimeSpan(-ticks_);
}

// Negative values go through Negate, so MinValue raises OverflowException here as well.
TimeSpan TimeSpan::Duration() const {
    return ticks_ < 0 ? Negate() : *this;
}

// Peels off days, then hours, minutes and seconds, leaving the ticks below one second. Minus 1 day
// 2 hours 3 minutes 4.5 seconds prints as -1.02:03:04.5000000.
std::string TimeSpan::ToString() const {
    // Unsigned, so the minimum value's magnitude is representable.
    const std::uint64_t magnitude =
        ticks_ < 0 ? 0u - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
    const std::uint64_t day = static_cast<std::uint64_t>(TicksPerDay);
    const std::uint64_t days = magnitude / day;
    std::uint64_t rest = magnitude % day;
    const unsigned hours = static_cast<unsigned>(rest / TicksPerHour);
    rest %= TicksPerHour;
    const unsigned minutes = static_cast<unsigned>(rest / TicksPerMinute);
    rest %= TicksPerMinute;
    const unsigned seconds = static_cast<unsigned>(rest / TicksPerSecond);
    const unsigned fraction = static_cast<unsigned>(rest % TicksPerSecond);
    std::string out = ticks_ < 0 ? "-" : "";
    if (days > 0) out += std::to_string(days) + ".";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", hours, minutes, seconds);
    out += buffer;
    if (fraction > 0) {
        // Seven digits cover the 10000000 ticks of a second; the zero padding keeps a single tick
        // at .0000001.
        std::snprintf(buffer, sizeof buffer, ".%07u", fraction);
        out += buffer;
    }
    return out;
}

}  // namespace engine
