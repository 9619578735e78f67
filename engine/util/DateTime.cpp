/*
 * Keeps a date and time as one count of 100-nanosecond ticks from 1 January of year 1, plus a kind
 * that says whether it is UTC, local or unspecified. Calendar fields are not stored: constructors
 * turn them into ticks, and GetDate works them out again on each call. Arithmetic happens on
 * ticks, except for months and years, which go through the calendar. FromValid is called with
 * ticks that were checked, clamped or built from checked fields. Zone conversion asks the C
 * library for the offset at an instant, and the text functions build on all of these.
 */
#include "engine/util/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

// Entry m - 1 holds the days before month m and entry m the days up to its end, so their
// difference is the month's length: for February 59 - 31 = 28. The 13th entry lets December work
// the same way.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// The cycle lengths include leap days: 400 years have 97, 100 years normally 24, and 4 years
// normally one.
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;
constexpr std::int64_t kMaxMillis = (DateTime::MaxTicks + 1) / TimeSpan::TicksPerMillisecond;

[[noreturn]] void OutOfRange(const std::string& what) {
    throw ArgumentOutOfRangeException("DateTime: " + what);
}

std::int64_t DateToTicks(int year, int month, int day) {
    if (year < 1 || year > 9999) OutOfRange("year " + std::to_string(year) + " is not in 1..9999");
    if (month < 1 || month > 12) {
        OutOfRange("month " + std::to_string(month) + " is not in 1..12");
    }
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // The month must be checked before this line, since it indexes the table.
    if (day < 1 || day > days[month] - days[month - 1]) {
        OutOfRange("day " + std::to_string(day) + " is not in month " + std::to_string(month) +
                   " of " + std::to_string(year));
    }
    const std::int64_t y = year - 1;
    // Counts whole days before the date, with a leap day for every 4th year, less every 100th,
    // plus every 400th. For 1 March 2000, y is 1999: 729635 + 499 - 19 + 4 + 60 + 1 - 1 = 730179.
    const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

std::int64_t TimeToTicks(int hour, int minute, int second) {
    // Second 60 is refused, so a leap second cannot be expressed.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        OutOfRange("time " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                   std::to_string(second) + " is not a time of day");
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond;
}

std::int64_t CheckedTicks(std::int64_t ticks) {
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) {
        OutOfRange("ticks " + std::to_string(ticks) + " are not in 0.." +
                   std::to_string(DateTime::MaxTicks));
    }
    return ticks;
}

// Unlike CheckedTicks this does not throw: the clock and the zone conversions pin a result beyond
// either end to that end.
std::int64_t ClampTicks(std::int64_t ticks) {
    return ticks < DateTime::MinTicks ? DateTime::MinTicks
                                      : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

// Floor division, so instants before 1970 map to the second that contains them.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    // Division truncates towards zero, so a negative inexact quotient is one too high: -1 / 10
    // gives 0 and becomes -1.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind)
    : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    // The delegated constructor has already checked the other fields, so only the millisecond is
    // left.
    if (millisecond < 0 || millisecond > 999) {
        OutOfRange("millisecond " + std::to_string(millisecond) + " is not in 0..999");
    }
    ticks_ += millisecond * TimeSpan::TicksPerMillisecond;
}

bool DateTime::TryFromTicks(std::int64_t ticks, DateTimeKind kind, DateTime& result) {
    // On failure result keeps its old value.
    if (ticks < MinTicks || ticks > MaxTicks) return false;
    result = FromValid(ticks, kind);
    return true;
}

DateTime DateTime::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The ratio makes one count 100 nanoseconds, the size of a tick, so only the epoch has to be
    // shifted.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
            sinceEpoch)
            .count();
    return FromValid(ClampTicks(UnixEpochTicks + ticks), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today() {
    return Now().Date();
}

bool DateTime::IsLeapYear(int year) {
    // 1900 is not a leap year, 2000 is.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999) OutOfRange("year " + std::to_string(year) + " is not in 1..9999");
    if (month < 1 || month > 12) OutOfRange("month " + std::to_string(month) + " is not in 1..12");
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// Peels off 400-, 100-, 4- and 1-year cycles from the day number, then finds the month in the
// table. Each step leaves in n the days into the current cycle.
void DateTime::GetDate(int& year, int& month, int& day) const {
    std::int64_t n = ticks_ / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // Day 146096 of the cycle divides by 36524 to exactly 4, which would name a fifth century; 3
    // leaves it in the last one.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    n -= y1 * 365;
    // The fourth year of a 4-year group is leap, unless it ends a century (y4 is 24) that does not
    // end the 400-year cycle: 1900 has y100 = 2, 2000 has y100 = 3.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // Dividing by 32 never guesses too late a month, as none is longer than 31 days, so the loop
    // only steps forward. Day 59 of a common year starts at month 2, moves to 3 and gives 1 March.
    int m = static_cast<int>(n >> 5) + 1;
    while (n >= days[m])
        ++m;
    month = m;
    day = static_cast<int>(n - days[m - 1] + 1);
}

int DateTime::Year() const {
    int y, m, d;
    GetDate(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    GetDate(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    GetDate(y, m, d);
    return d;
}

int DateTime::DayOfYear() const {
    int y, m, d;
    GetDate(y, m, d);
    // For 1 March of a leap year this is 60 + 1 = 61.
    return (IsLeapYear(y) ? kDaysToMonth366 : kDaysToMonth365)[m - 1] + d;
}

DateTime DateTime::Subtract(TimeSpan value) const {
    // The minimum has no positive counterpart, so negating it would overflow.
    if (value.Ticks() == INT64_MIN) OutOfRange("subtracting the minimum duration");
    return AddTicks(-value.Ticks());
}

DateTime DateTime::AddTicks(std::int64_t value) const {
    // Compares against the room left on each side, because adding first could overflow.
    if (value > MaxTicks - ticks_ || value < MinTicks - ticks_) {
        OutOfRange(std::to_string(ticks_) + " ticks plus " + std::to_string(value) +
                   " are out of range");
    }
    return FromValid(ticks_ + value, kind_);
}

namespace {
DateTime AddScaled(const DateTime& base, double value, double millisPerUnit, const char* unit) {
    const double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
    // Written as a negated range so that NaN fails too. It must come before the cast, which is
    // undefined for values an int64 cannot hold.
    if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis))) {
        throw ArgumentOutOfRangeException(std::string("DateTime::Add") + unit + ": " +
                                          std::to_string(value) + " is out of range");
    }
    return base.AddTicks(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}
}  // namespace

DateTime DateTime::AddMilliseconds(double value) const {
    return AddScaled(*this, value, 1.0, "Milliseconds");
}
DateTime DateTime::AddSeconds(double value) const {
    return AddScaled(*this, value, 1000.0, "Seconds");
}
DateTime DateTime::AddMinutes(double value) const {
    return AddScaled(*this, value, 60000.0, "Minutes");
}
DateTime DateTime::AddHours(double value) const {
    return AddScaled(*this, value, 3600000.0, "Hours");
}
// A day is 24 hours here, with no regard to daylight-saving changes.
DateTime DateTime::AddDays(double value) const {
    return AddScaled(*this, value, 86400000.0, "Days");
}

DateTime DateTime::AddMonths(int months) const {
    // The limit keeps the sums below far from overflow and still spans the whole year range.
    if (months < -120000 || months > 120000) {
        OutOfRange("adding " + std::to_string(months) + " months");
    }
    int y, m, d;
    GetDate(y, m, d);
    // A month index counted from January of year y, which may be negative or beyond 11.
    int i = m - 1 + months;
    if (i >= 0) {
        m = i % 12 + 1;
        y += i / 12;
    } else {
        // Remainders of negative numbers are negative, hence the shift: January less one month has
        // i = -1, giving month 12 and year y - 1; i = -12 gives month 1 of that same year.
        m = 12 + (i + 1) % 12;
        y += (i - 11) / 12;
    }
    if (y < 1 || y > 9999) OutOfRange("adding " + std::to_string(months) + " months");
    const int days = DaysInMonth(y, m);
    // 31 January plus one month becomes the last day of February.
    if (d > days) d = days;
    // The remainder carries the time of day over unchanged.
    return FromValid(DateToTicks(y, m, d) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    // Bounded before the multiplication, and matched to AddMonths' limit of 120000. 29 February
    // moves to the 28th when the target year is not leap.
    if (years < -10000 || years > 10000) OutOfRange("adding " + std::to_string(years) + " years");
    return AddMonths(years * 12);
}

std::int64_t DateTime::LocalOffsetTicksAtUtc(std::int64_t utcTicks) {
    const std::time_t seconds =
        static_cast<std::time_t>(FloorDiv(utcTicks - UnixEpochTicks, TimeSpan::TicksPerSecond));
    std::tm local{};
    // If the C library cannot convert the instant, the offset counts as zero.
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

DateTime DateTime::ToUniversalTime() const {
    // An unspecified kind is treated as local time here, but as UTC by ToLocalTime.
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset depends on the UTC instant, which is what we look for: guess with the offset at
    // the wall-clock value, then correct once (enough across a daylight-saving change).
    const std::int64_t guess = LocalOffsetTicksAtUtc(ticks_);
    // With a zone at +02:00, 12:00 on the wall gives a guess of two hours, so the offset is read
    // again at 10:00 UTC.
    const std::int64_t offset = LocalOffsetTicksAtUtc(ticks_ - guess);
    return FromValid(ClampTicks(ticks_ - offset), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return FromValid(ClampTicks(ticks_ + LocalOffsetTicksAtUtc(ticks_)), DateTimeKind::Local);
}

std::string DateTime::ToString(std::string_view format) const {
    int y, mo, d;
    GetDate(y, mo, d);
    char buffer[64];
    if (format.empty()) {
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", mo, d, y, Hour(),
                      Minute(), Second());
        return buffer;
    }
    if (format == "s") {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, Hour(),
                      Minute(), Second());
        return buffer;
    }
    if (format == "o" || format == "O") {
        const int fraction = static_cast<int>(ticks_ % TimeSpan::TicksPerSecond);
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07d", y, mo, d, Hour(),
                      Minute(), Second(), fraction);
        // Copied out first because buffer is used again for the offset.
        std::string out = buffer;
        if (kind_ == DateTimeKind::Utc) {
            out += 'Z';
        } else if (kind_ == DateTimeKind::Local) {
            // The offset is wall time less UTC, so zones east of Greenwich come out positive.
            const std::int64_t offsetTicks = ticks_ - ToUniversalTime().ticks_;
            const std::int64_t minutes = offsetTicks / TimeSpan::TicksPerMinute;
            // The sign is printed apart from the digits: -210 minutes becomes "-03:30".
            const std::int64_t magnitude = minutes < 0 ? -minutes : minutes;
            std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", minutes < 0 ? '-' : '+',
                          static_cast<int>(magnitude / 60), static_cast<int>(magnitude % 60));
            out += buffer;
        }
        return out;
    }
    throw FormatException("DateTime::ToString: format \"" + std::string(format.substr(0, 32)) +
                          "\" is not \"\", \"o\" or \"s\"");
}

namespace {

bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& value) {
    // Checking the length first keeps the loop inside the text. After a failure on a non-digit,
    // pos has already moved, so callers give up instead of trying another form.
    if (pos + static_cast<std::size_t>(count) > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos++];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    // pos moves only on a match.
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

// Reads the "s" and "o" forms of ToString strictly from left to right, and reports bad input by
// returning false with result untouched.
bool DateTime::TryParseRoundTrip(std::string_view text, DateTime& result) {
    std::size_t pos = 0;
    int y, mo, d, h, mi, s;
    if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, s)) {
        return false;
    }
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Seven digits make one tick, so further digits are read but dropped without rounding.
            if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) return false;
        // Pads short fractions to seven digits: ".5" becomes 5000000 ticks.
        for (int i = digits; i < 7; ++i)
            fraction *= 10;
    }
    // These tests keep the calls below from throwing. Year and month come before DaysInMonth,
    // which throws on bad ones; four digits cannot exceed 9999.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 ||
        s > 59) {
        return false;
    }
    const std::int64_t wall = DateToTicks(y, mo, d) + TimeToTicks(h, mi, s) + fraction;
    if (pos == text.size()) {
        result = FromValid(wall, DateTimeKind::Unspecified);
        return true;
    }
    if (text[pos] == 'Z' && pos + 1 == text.size()) {
        result = FromValid(wall, DateTimeKind::Utc);
        return true;
    }
    // There is a character to read, since the end of the text was handled above.
    const char sign = text[pos++];
    int oh, om;
    if ((sign != '+' && sign != '-') || !ReadDigits(text, pos, 2, oh) || !Expect(text, pos, ':') ||
        !ReadDigits(text, pos, 2, om) || pos != text.size() || oh > 14 || om > 59) {
        return false;
    }
    const std::int64_t offset = (oh * 60 + om) * TimeSpan::TicksPerMinute;
    // 12:00 at +02:00 is 10:00 UTC, so a positive offset is subtracted.
    const std::int64_t utc = sign == '+' ? wall - offset : wall + offset;
    if (utc < MinTicks || utc > MaxTicks) return false;
    // The result is in this machine's zone; the offset given in the text is not kept.
    result = FromValid(utc, DateTimeKind::Utc).ToLocalTime();
    return true;
}

DateTime DateTime::ParseRoundTrip(std::string_view text) {
    DateTime result;
    if (!TryParseRoundTrip(text, result)) {
        // Only the first 64 characters are quoted, so long input cannot swell the message.
        throw FormatException("DateTime::ParseRoundTrip: \"" + std::string(text.substr(0, 64)) +
                              "\" is not a round-trip date-time");
    }
    return result;
}

}  // namespace engine
