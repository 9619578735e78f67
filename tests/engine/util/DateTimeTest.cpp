/*
 * Pins down the arithmetic, conversions and text of DateTime and TimeSpan against fixed values.
 * Both count ticks of 100 nanoseconds; a DateTime adds a kind that says whether it is UTC, local
 * or unspecified, and equality ignores that kind, so tests check it separately where it matters.
 * Conversions between local time and UTC depend on the process time zone, which two tests set
 * through TimeZoneScope before they convert. Failures come as exceptions, or as a false result
 * from the Try functions.
 */
#include "engine/util/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Sets the process time zone for one test and restores the previous one.
class TimeZoneScope {
  public:
    // Copies the old value before setenv, which may invalidate the pointer from getenv. tzset
    // makes the C library take up the new zone.
    explicit TimeZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // Also runs when a failed ASSERT leaves the test early. The variable belongs to the whole
    // process, so scopes must not overlap between threads.
    ~TimeZoneScope() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    // Has no value when TZ was not set at all; the destructor then removes the variable.
    std::optional<std::string> previous_;
};

TEST(DateTimeTest, ComponentsAndTicksAgree) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        std::int64_t ticks;
        DayOfWeek weekday;
        int dayOfYear;
    };
    // Picks the edges: the first tick, the epoch, a leap day (31 + 29 = day 60), the last day of a
    // common and of a leap year, and the last millisecond, which begins 9999 ticks before MaxTicks
    // because a millisecond has 10000.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {1970, 1, 1, 0, 0, 0, 0, DateTime::UnixEpochTicks, DayOfWeek::Thursday, 1},
        {2000, 2, 29, 13, 45, 30, 250, 630874287302500000, DayOfWeek::Tuesday, 60},
        {2023, 12, 31, 23, 59, 59, 999, 638396639999990000, DayOfWeek::Sunday, 365},
        {2024, 12, 31, 0, 0, 0, 0, 638712000000000000, DayOfWeek::Tuesday, 366},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9999, DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        const DateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, DateTimeKind::Utc);
        EXPECT_EQ(dt.Ticks(), c.ticks) << c.y << "-" << c.mo << "-" << c.d;
        const DateTime back(c.ticks);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.Millisecond(), c.ms);
        EXPECT_EQ(back.DayOfWeek(), c.weekday) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(back.DayOfYear(), c.dayOfYear);
    }
    EXPECT_EQ(DateTime::MaxValue.Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::MinValue.Ticks(), 0);
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST(DateTimeTest, OutOfRangeValuesAreRefused) {
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2023, 13, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2023, 1, 1, 0, 0, 0, 1000), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), ArgumentOutOfRangeException);
    // Far beyond a 64-bit tick count, so the range has to be checked before converting to an
    // integer.
    EXPECT_THROW(DateTime::MinValue.AddDays(1e300), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue.AddYears(10000), ArgumentOutOfRangeException);
    // Starts at 5 to show that a failed call leaves the output as it was.
    DateTime out(5);
    EXPECT_FALSE(DateTime::TryFromTicks(-1, DateTimeKind::Utc, out));
    EXPECT_FALSE(DateTime::TryFromTicks(INT64_MAX, DateTimeKind::Utc, out));
    EXPECT_EQ(out.Ticks(), 5);
    EXPECT_TRUE(DateTime::TryFromTicks(DateTime::MaxTicks, DateTimeKind::Utc, out));
    EXPECT_EQ(out.Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, ArithmeticRoundsToMillisecondsAndClampsMonthEnds) {
    const DateTime start(2024, 1, 31, 10, 0, 0, DateTimeKind::Local);
    // The day is cut to the length of the target month: 31 January becomes 29 February in 2024
    // and, two months back, 30 November. December has 31 days, so nothing is cut there.
    EXPECT_EQ(start.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
    EXPECT_EQ(start.AddMonths(-2), DateTime(2023, 11, 30, 10, 0, 0));
    EXPECT_EQ(start.AddMonths(-13), DateTime(2022, 12, 31, 10, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(start.AddMonths(1).Kind(), DateTimeKind::Local);
    EXPECT_EQ(start.AddSeconds(1.5).Ticks() - start.Ticks(), 15000000);
    EXPECT_EQ(start.AddSeconds(0.0004).Ticks(), start.Ticks());
    EXPECT_EQ(start.AddHours(-0.5), DateTime(2024, 1, 31, 9, 30, 0));
    EXPECT_EQ(start.AddDays(1).Day(), 1);
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 1)).TotalDays(), 29.0);
    EXPECT_EQ(DateTime(2024, 3, 1) - TimeSpan(1, 0, 0, 0), DateTime(2024, 2, 29));
    EXPECT_LT(DateTime(2024, 3, 1), DateTime(2024, 3, 2));
    // The kind takes no part in comparisons.
    EXPECT_EQ(DateTime(10, DateTimeKind::Utc), DateTime(10, DateTimeKind::Local));
    EXPECT_EQ(start.Date(), DateTime(2024, 1, 31));
    EXPECT_EQ(start.TimeOfDay(), TimeSpan(10, 0, 0));
}

TEST(DateTimeTest, LocalConversionsFollowTheTimeZone) {
    // POSIX writes offsets with the sign reversed: this is UTC+1 in winter and UTC+2 from the last
    // Sunday in March to the last Sunday in October.
    TimeZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const DateTime winter(2021, 1, 15, 12, 0, 0, DateTimeKind::Local);
    const DateTime summer(2021, 7, 15, 12, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(winter.ToUniversalTime(), DateTime(2021, 1, 15, 11, 0, 0));
    EXPECT_EQ(summer.ToUniversalTime(), DateTime(2021, 7, 15, 10, 0, 0));
    EXPECT_EQ(summer.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(summer.ToUniversalTime().ToLocalTime(), summer);
    EXPECT_EQ(summer.ToUniversalTime().ToLocalTime().Kind(), DateTimeKind::Local);
    // Unspecified counts as local one way and as UTC the other.
    const DateTime plain(2021, 7, 15, 12, 0, 0);
    EXPECT_EQ(plain.ToUniversalTime(), DateTime(2021, 7, 15, 10, 0, 0));
    EXPECT_EQ(plain.ToLocalTime(), DateTime(2021, 7, 15, 14, 0, 0));
    // A shift would leave the range of DateTime at either end, so the value stays at the limit.
    EXPECT_EQ(DateTime::MaxValue.ToLocalTime(), DateTime::MaxValue);
    EXPECT_EQ(DateTime::MinValue.ToUniversalTime(), DateTime::MinValue);
    EXPECT_EQ(summer.ToString("o"), "2021-07-15T12:00:00.0000000+02:00");
}

TEST(DateTimeTest, RoundTripTextKeepsTicksAndKind) {
    // Three hours ahead of UTC, again with the sign reversed.
    TimeZoneScope zone("UTC-3");
    // Uses all seven fractional digits, so a loss below a millisecond would show.
    const DateTime utc = DateTime(2021, 5, 6, 7, 8, 9, DateTimeKind::Utc).AddTicks(1234567);
    EXPECT_EQ(utc.ToString("o"), "2021-05-06T07:08:09.1234567Z");
    EXPECT_EQ(utc.ToString("s"), "2021-05-06T07:08:09");
    EXPECT_EQ(utc.ToString(), "05/06/2021 07:08:09");
    const DateTime local = utc.ToLocalTime();
    const DateTime plain = DateTime::SpecifyKind(utc, DateTimeKind::Unspecified);
    // The kind is carried by the suffix: Z for UTC, an offset for local, nothing for unspecified.
    for (const DateTime& value : {utc, local, plain}) {
        const DateTime back = DateTime::ParseRoundTrip(value.ToString("o"));
        EXPECT_EQ(back.Ticks(), value.Ticks()) << value.ToString("o");
        EXPECT_EQ(back.Kind(), value.Kind()) << value.ToString("o");
    }
    // 07:08:09.5 at +01:00 is 06:08:09.5 UTC, which is 09:08:09.5 in the zone set above.
    EXPECT_EQ(DateTime::ParseRoundTrip("2021-05-06T07:08:09.5+01:00").Ticks(),
              DateTime(2021, 5, 6, 9, 8, 9, 500).Ticks());
    // The last text is well formed, but being one hour ahead of UTC puts it before the first tick.
    const char* bad[] = {"",
                         "2021-05-06",
                         "2021-02-30T00:00:00",
                         "2021-05-06T24:00:00",
                         "2021-05-06T07:08:09.",
                         "2021-05-06T07:08:09Zx",
                         "2021-05-06T07:08:09+1:00",
                         "0000-01-01T00:00:00",
                         "0001-01-01T00:00:00+01:00"};
    for (const char* text : bad) {
        DateTime result;
        EXPECT_FALSE(DateTime::TryParseRoundTrip(text, result)) << text;
    }
    EXPECT_THROW(DateTime::ParseRoundTrip("x"), FormatException);
    EXPECT_THROW(utc.ToString("yyyy"), FormatException);
}

TEST(DateTimeTest, NowIsUtcOrLocal) {
    const DateTime before = DateTime::UtcNow();
    EXPECT_EQ(before.Kind(), DateTimeKind::Utc);
    EXPECT_GT(before.Year(), 2020);
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today().TimeOfDay(), TimeSpan::Zero);
}

TEST(TimeSpanTest, PartsTotalsAndText) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 1, 30, 0).TotalHours(), 1.5);
    // Five milliseconds are 50000 ticks, padded to seven digits. The next check shows that days
    // and fraction are left out when they are zero.
    EXPECT_EQ(span.ToString(), "1.02:03:04.0050000");
    EXPECT_EQ((-TimeSpan(0, 0, 90)).ToString(), "-00:01:30");
    // The magnitude of MinValue doesn't fit in a signed 64-bit integer, so the text can't be made
    // by simply negating it.
    EXPECT_EQ(TimeSpan::MinValue.ToString(), "-10675199.02:48:05.4775808");
    // 1000.5 ms goes up to 1001 ms.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).Ticks(), 10010000);  // rounds to milliseconds
    EXPECT_EQ(TimeSpan::FromMinutes(-1.5), -TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan(0, 0, -5).Ticks(), -5 * TimeSpan::TicksPerSecond);
}

TEST(TimeSpanTest, OverflowIsReported) {
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), OverflowException);
    EXPECT_THROW(-TimeSpan::MinValue, OverflowException);
    EXPECT_THROW(TimeSpan::MinValue.Duration(), OverflowException);
    EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowException);
    EXPECT_THROW(TimeSpan::FromDays(std::numeric_limits<double>::infinity()), OverflowException);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
    // The constructor reports days beyond its range as a bad argument, not as an overflow.
    EXPECT_THROW(TimeSpan(2147483647, 0, 0, 0), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace engine
