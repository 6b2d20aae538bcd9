#pragma once
// TDateTime: days since 1899-12-30 with the time of day as the fraction, the encoding the whole
// system shares (the database stores dates the same way).

#include <cstdint>
#include <functional>

namespace rtl {

struct TDateTime {
    double value = 0.0;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days) : value(days) {}

    friend constexpr auto operator<=>(const TDateTime&, const TDateTime&) = default;
};

struct DateParts {
    int year = 1899, month = 12, day = 30;
};
struct TimeParts {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

// Raise EConvertError for an impossible date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);

DateParts DecodeDate(TDateTime dt);
TimeParts DecodeTime(TDateTime dt); // rounded to the nearest millisecond
int DayOfWeek(TDateTime dt);        // 1 = Sunday ... 7 = Saturday

TDateTime DateOf(TDateTime dt);               // the date part (time 00:00)
TDateTime TimeOf(TDateTime dt);               // the time part
TDateTime IncMonth(TDateTime dt, int months); // keeps the day, clamped to the month's last day

// The local clock. Tests and the database's SYSDATE may replace it; an empty function restores
// the real clock.
TDateTime Now();
TDateTime Date();
void SetClock(std::function<TDateTime()> clock);

} // namespace rtl
