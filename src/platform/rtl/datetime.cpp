/*
 * Converts between calendar values and TDateTime day counts, and supplies the current time from a
 * replaceable clock. Encoding checks the parts, counts days from 0001-01-01 and shifts them to the
 * 1899-12-30 zero; decoding goes back through Split, which separates day and milliseconds. For
 * negative values the fraction still counts forward from midnight, so code that joins date and
 * time must subtract the time. Now asks the function given to SetClock first, then the fixed clock
 * from the environment, then the system.
 */
#include "rtl/datetime.h"

#include "rtl/exceptions.h"
#include "rtl/fixedclock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace rtl {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days from 0001-01-01 (proleptic Gregorian) to 1899-12-30, the zero of TDateTime.
constexpr std::int64_t kEpochOffset = 693'593;

// Days from 0001-01-01 to year-month-day (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Days before each month in a common year; the leap day is added separately from March on. The
    // month must already be checked, as it indexes the table.
    static constexpr int kCumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const std::int64_t y = year - 1;
    // Full years before this one, with their leap days. For 1900-01-01, y is 1899: 693135 + 474 -
    // 18 + 4 = 693595, which is day 2 after subtracting kEpochOffset.
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    days += kCumulative[month - 1];
    if (month > 2 && IsLeapYear(year)) {
        ++days;
    }
    return days + day - 1;
}

DateParts CivilFromDays(std::int64_t days) {
    // days counted from 0001-01-01; walk 400/100/4/1-year cycles.
    constexpr std::int64_t kD400 = 146'097, kD100 = 36'524, kD4 = 1'461, kD1 = 365;
    std::int64_t n400 = days / kD400;
    days %= kD400;
    std::int64_t n100 = days / kD100;
    // The last day of a 400-year cycle, 146096, divides to 4 because the fourth century is one day
    // longer. It still belongs to that century, hence 3.
    if (n100 == 4) {
        n100 = 3;
    }
    days -= n100 * kD100;
    const std::int64_t n4 = days / kD4;
    days %= kD4;
    std::int64_t n1 = days / kD1;
    // Likewise day 1460 of a four-year cycle is 31 December of the leap year, not the start of a
    // fifth year.
    if (n1 == 4) {
        n1 = 3;
    }
    days -= n1 * kD1;
    DateParts parts;
    parts.year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    parts.month = 1;
    while (days >= DaysInMonth(parts.year, parts.month)) {
        days -= DaysInMonth(parts.year, parts.month);
        ++parts.month;
    }
    parts.day = static_cast<int>(days) + 1;
    return parts;
}

// The calendar day (0 = 1899-12-30) and the millisecond of that day. A negative value keeps its
// time of day as a positive fraction: -1.25 is 1899-12-29 06:00.
struct DayAndTime {
    std::int64_t day;
    std::int64_t ms;
};

DayAndTime Split(TDateTime dt) {
    // Must precede the cast below: converting NaN, infinity or a huge double to an integer is
    // undefined.
    if (!std::isfinite(dt.value) || std::fabs(dt.value) > 3.0e6) {
        throw EConvertError("Invalid date/time value");
    }
    const double whole = std::trunc(dt.value);
    DayAndTime result{static_cast<std::int64_t>(whole),
                      std::llround(std::fabs(dt.value - whole) * static_cast<double>(kMsPerDay))};
    // The day goes up for negative values too: -1.9999999999 is the end of 1899-12-29 and becomes
    // day 0 at 00:00.
    if (result.ms >= kMsPerDay) { // rounded up to midnight: the next calendar day
        result.ms -= kMsPerDay;
        ++result.day;
    }
    return result;
}

// A local static is built on first use, so SetClock works even during the start-up of other static
// objects.
std::function<TDateTime()>& Clock() {
    static std::function<TDateTime()> clock;
    return clock;
}

TDateTime SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // The C library counts years from 1900 and months from 0. It may report second 60 for a leap
    // second, which EncodeTime would refuse, so seconds stop at 59.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ms));
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

// On a bad date `result` is left untouched.
bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (!IsValidDate(year, month, day)) {
        return false;
    }
    result = TDateTime(static_cast<double>(DaysFromCivil(year, month, day) - kEpochOffset));
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result;
    if (!TryEncodeDate(year, month, day, result)) {
        throw EConvertError("Invalid argument to date encode");
    }
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999) {
        throw EConvertError("Invalid argument to time encode");
    }
    // Whole milliseconds are summed first and divided once, so only one rounding occurs: 06:00 is
    // 21,600,000 / 86,400,000 = 0.25.
    const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    return TDateTime(static_cast<double>(ms) / static_cast<double>(kMsPerDay));
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
    // For 1899-12-29 06:00 the parts are -1 and 0.25, joined as -1.25. Adding them would give
    // -0.75, which reads as 1899-12-30 18:00.
    const double date = EncodeDate(year, month, day).value;
    const double time = EncodeTime(hour, minute, second, millisecond).value;
    // Before 1899-12-30 the time of day is kept as a positive fraction of a negative day count.
    return TDateTime(date < 0 ? date - time : date + time);
}

// Takes the day from Split, as DecodeTime does its time, so both agree when rounding reaches
// midnight.
DateParts DecodeDate(TDateTime dt) {
    return CivilFromDays(Split(dt).day + kEpochOffset);
}

TimeParts DecodeTime(TDateTime dt) {
    std::int64_t ms = Split(dt).ms;
    TimeParts parts;
    parts.millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    parts.second = static_cast<int>(ms % 60);
    ms /= 60;
    parts.minute = static_cast<int>(ms % 60);
    parts.hour = static_cast<int>(ms / 60);
    return parts;
}

int DayOfWeek(TDateTime dt) {
    // 1899-12-30 was a Saturday (7).
    const std::int64_t day = Split(dt).day;
    // The second modulo brings negative days into 0..6: day 0 gives 6 + 1 = 7, day -8 gives -2,
    // then 5, then 6 (Friday).
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

// Cuts the fraction without rounding, so just before midnight it can name the day before the one
// DecodeDate gives.
TDateTime DateOf(TDateTime dt) {
    return TDateTime(std::trunc(dt.value));
}

TDateTime TimeOf(TDateTime dt) {
    return TDateTime(std::fabs(dt.value - std::trunc(dt.value)));
}

// Counts in months since year 0: 2024-01-31 plus 1 is 24289, which splits into 2024 and month 2,
// and the day drops to 29. A year outside 1..9999 makes EncodeDate raise.
TDateTime IncMonth(TDateTime dt, int months) {
    const DateParts d = DecodeDate(dt);
    const int total = d.year * 12 + (d.month - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    const int day = std::min(d.day, DaysInMonth(year, month));
    const double date = EncodeDate(year, month, day).value;
    const double time = TimeOf(dt).value;
    // The sign follows the new date, not the old: 1.25 moved back one month lands on day -30 and
    // becomes -30.25.
    return TDateTime(date < 0 ? date - time : date + time);
}

TDateTime Now() {
    const auto& clock = Clock();
    if (clock)
        return clock();
    const auto fixed = FixedClock();
    return fixed ? *fixed : SystemNow();
}

// All six fields must be read; a null text, as from an unset variable, gives no value. Text after
// the seconds is ignored.
std::optional<TDateTime> ReadClockSetting(const char* text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // A day its month does not have (2023-02-30) is unreadable like month 13: encoding it would
    // raise on every reading of the clock.
    if (text == nullptr ||
        std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) != 6 ||
        !IsValidDate(y, mo, d) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    return EncodeDateTime(y, mo, d, h, mi, s);
}

std::optional<TDateTime> FixedClock() {
    // The variable is read once, on the first call; changing it later has no effect.
    static const std::optional<TDateTime> fixed = ReadClockSetting(std::getenv("QORDA_CLOCK"));
    return fixed;
}

TDateTime Date() {
    // Goes through Now, so a replaced or fixed clock sets the date as well.
    return DateOf(Now());
}

// After an empty function, Now falls back to the fixed clock if there is one, else to the
// system's.
void SetClock(std::function<TDateTime()> clock) {
    Clock() = std::move(clock);
}

} // namespace rtl
