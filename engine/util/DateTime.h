#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A point in time as 100-nanosecond ticks since 0001-01-01 00:00:00 of the proleptic Gregorian
// calendar, up to the last tick of 9999-12-31, with a kind saying whether it is UTC, local
// (the process's time zone) or unspecified. Comparison and differences use the ticks only.
class DateTime {
  public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3155378975999999999;
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000;

    static const DateTime MinValue;
    static const DateTime MaxValue;

    constexpr DateTime() = default;
    // Ticks outside MinTicks..MaxTicks raise ArgumentOutOfRangeException.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Components outside the calendar (month 13, February 30, hour 24...) raise
    // ArgumentOutOfRangeException.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // Return false for ticks outside MinTicks..MaxTicks (stored data need not be in range).
    static bool TryFromTicks(std::int64_t ticks, DateTimeKind kind, DateTime& result);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
        return FromValid(value.ticks_, kind);
    }

    // The current time, local or UTC.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();

    static bool IsLeapYear(int year);
    // Days of the month; a year outside 1..9999 or a month outside 1..12 raises
    // ArgumentOutOfRangeException.
    static int DaysInMonth(int year, int month);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const {
        return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const {
        return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
    }
    DateTime Date() const { return FromValid(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Results outside the range raise ArgumentOutOfRangeException. The fractional forms round
    // to whole milliseconds.
    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime Subtract(TimeSpan value) const;
    DateTime AddTicks(std::int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Same day of a later month, clamped to the month's last day.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // UTC stays; local and unspecified are taken as local time and converted to UTC.
    DateTime ToUniversalTime() const;
    // Local stays; UTC and unspecified are taken as UTC and converted to local time. Results
    // past either end clamp to MinValue or MaxValue.
    DateTime ToLocalTime() const;

    // "" gives "MM/dd/yyyy HH:mm:ss"; "o" the round-trip form "yyyy-MM-ddTHH:mm:ss.fffffff"
    // plus "Z" for UTC or the local offset "+hh:mm" for local; "s" "yyyy-MM-ddTHH:mm:ss".
    // Other formats raise FormatException.
    std::string ToString(std::string_view format = {}) const;
    // Read the round-trip form: "Z" gives UTC, an offset gives local time, none unspecified.
    static bool TryParseRoundTrip(std::string_view text, DateTime& result);
    // As TryParseRoundTrip; malformed text raises FormatException.
    static DateTime ParseRoundTrip(std::string_view text);

    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.Subtract(b); }
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

  private:
    static constexpr DateTime FromValid(std::int64_t ticks, DateTimeKind kind) {
        DateTime value;
        value.ticks_ = ticks;
        value.kind_ = kind;
        return value;
    }
    void GetDate(int& year, int& month, int& day) const;
    // Return how far the local time zone is ahead of UTC at the UTC instant, in ticks.
    static std::int64_t LocalOffsetTicksAtUtc(std::int64_t utcTicks);

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue =
    DateTime::FromValid(DateTime::MaxTicks, DateTimeKind::Unspecified);

}  // namespace engine
