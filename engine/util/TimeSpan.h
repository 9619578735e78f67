/*
 * Defines a small value type around one signed tick count, on which comparison, component access
 * and arithmetic all rest. Whole components and fractional totals are computed from the count on
 * demand, so nothing can get out of step. The operators forward to the named methods and share
 * their overflow checks.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

// A signed duration in 100-nanosecond ticks.
class TimeSpan {
  public:
    static constexpr std::int64_t TicksPerMillisecond = 10000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    // Declared without values because the class is still incomplete here; the definitions follow
    // the class.
    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Durations beyond the tick range raise ArgumentOutOfRangeException.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    // Durations rounded to whole milliseconds; NaN raises ArgumentException, values beyond the
    // range OverflowException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    // Takes the count exactly, with no rounding to milliseconds and no range check.
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    // The component getters truncate toward zero, so a negative duration has components that are
    // zero or negative: -90 minutes gives Hours -1 and Minutes -30. The day count is at most
    // 10675199 in magnitude and fits an int.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const {
        return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
    }
    // The totals convert to double before dividing to keep the fraction, so 90 minutes is 1.5
    // hours. Counts beyond 2^53 ticks may lose their lowest digits.
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // Arithmetic beyond the tick range raises OverflowException.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;
    friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return a.Add(b); }
    friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return a.Subtract(b); }
    friend TimeSpan operator-(TimeSpan a) { return a.Negate(); }
    // Compares the signed tick counts, so negative durations sort before Zero; the default also
    // supplies equality.
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

    // Return "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;

  private:
    std::int64_t ticks_ = 0;
};

// Being inline, these constants can be defined in a header that several source files include, and
// constexpr makes them usable at compile time.
inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

}  // namespace engine
