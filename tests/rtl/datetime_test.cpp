/*
 * Checks dates held as a count of days from 1899-12-30, with the time of day as the fraction.
 * Encoding and decoding are tested against known day numbers and against each other, then month
 * arithmetic, weekdays and the splitting of date and time build on them. The last tests replace
 * the process-wide clock and read a fixed instant from text, and a test that replaces the clock
 * must put the real one back.
 */
#include "rtl/datetime.h"
#include "rtl/exceptions.h"
#include "rtl/fixedclock.h"

#include "casename.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    int year, month, day;
    double days;
};

std::string DateCaseName(const ::testing::TestParamInfo<DateCase>& info) {
    return qordatest::CaseName(info.index, info.param.year, info.param.month, info.param.day);
}

class DateEncoding : public testing::TestWithParam<DateCase> {};

// Tests both directions on one pair. Exact comparison is sound here, because whole day counts of
// this size have an exact double value.
TEST_P(DateEncoding, CountsDaysFrom18991230) {
    const DateCase& c = GetParam();
    EXPECT_EQ(rtl::EncodeDate(c.year, c.month, c.day).value, c.days);
    const rtl::DateParts parts = rtl::DecodeDate(rtl::TDateTime(c.days));
    EXPECT_EQ(parts.year, c.year);
    EXPECT_EQ(parts.month, c.month);
    EXPECT_EQ(parts.day, c.day);
}

// The cases sit on edges: day zero and its neighbours, negative counts, leap days, and the first
// and last supported dates. 1900-03-01 is 61 because January 1 is 2 and 31 + 28 days follow; a
// leap day in 1900 would make it 62.
INSTANTIATE_TEST_SUITE_P(Calendar, DateEncoding,
                         testing::Values(DateCase{1899, 12, 30, 0}, DateCase{1899, 12, 31, 1},
                                         DateCase{1900, 1, 1, 2}, DateCase{1900, 3, 1, 61},
                                         DateCase{1899, 12, 29, -1}, DateCase{1899, 1, 1, -363},
                                         DateCase{1800, 1, 1, -36522}, DateCase{2000, 1, 1, 36526},
                                         DateCase{2000, 2, 29, 36585},
                                         DateCase{2024, 12, 31, 45657}, DateCase{1, 1, 1, -693593},
                                         DateCase{9999, 12, 31, 2958465}),
                         DateCaseName);

TEST(DateEncoding, DecodesEveryDayBackToItself) {
    // Takes one day in seven from the first supported date on, over half a million round trips.
    // The assertion stops at the first mismatch instead of reporting thousands.
    for (int day = -693593; day <= 2958465; day += 7) {
        const rtl::DateParts p = rtl::DecodeDate(rtl::TDateTime(day));
        ASSERT_EQ(rtl::EncodeDate(p.year, p.month, p.day).value, day);
    }
}

TEST(DateEncoding, RejectsImpossibleDatesAndTimes) {
    EXPECT_THROW(rtl::EncodeDate(2023, 2, 29), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeDate(1900, 2, 29), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeDate(2024, 13, 1), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeDate(2024, 4, 31), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeDate(0, 1, 1), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeTime(24, 0, 0), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeTime(12, 60, 0), rtl::EConvertError);
    EXPECT_THROW(rtl::EncodeTime(12, 0, 0, 1000), rtl::EConvertError);
    // The value 5 is a marker: a failed try must leave the caller's variable alone and return
    // false instead of throwing.
    rtl::TDateTime untouched(5.0);
    EXPECT_FALSE(rtl::TryEncodeDate(2023, 2, 29, untouched));
    EXPECT_EQ(untouched.value, 5.0);
    EXPECT_TRUE(rtl::TryEncodeDate(2024, 2, 29, untouched));
    // A century year is a leap year only when 400 divides it, so 2000 is one and 1900 is not.
    EXPECT_TRUE(rtl::IsLeapYear(2000));
    EXPECT_FALSE(rtl::IsLeapYear(1900));
}

TEST(TimeEncoding, KeepsTheTimeAsTheFractionOfTheDay) {
    EXPECT_EQ(rtl::EncodeTime(12, 0, 0).value, 0.5);
    EXPECT_EQ(rtl::EncodeTime(6, 0, 0).value, 0.25);
    // One day after the start, plus 18 of 24 hours: 1 + 0.75.
    EXPECT_EQ(rtl::EncodeDateTime(1899, 12, 31, 18, 0, 0).value, 1.75);
    // Before 1899-12-30 the fraction still counts forward from midnight.
    EXPECT_EQ(rtl::EncodeDateTime(1899, 12, 29, 6, 0, 0).value, -1.25);
    // The whole part, -1, gives the day, and the fraction without its sign gives the time: 0.25 is
    // 06:00 on 1899-12-29. Plain addition would give -0.75 for that instant, which reads as 18:00
    // on day zero.
    const rtl::TDateTime before = rtl::TDateTime(-1.25);
    EXPECT_EQ(rtl::DecodeDate(before).day, 29);
    EXPECT_EQ(rtl::DecodeTime(before).hour, 6);
}

TEST(TimeEncoding, DecodesToTheNearestMillisecond) {
    const rtl::TDateTime dt = rtl::EncodeDateTime(2024, 3, 7, 14, 5, 9, 45);
    const rtl::TimeParts t = rtl::DecodeTime(dt);
    EXPECT_EQ(t.hour, 14);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 9);
    // Most times have no exact binary fraction, so cutting off instead of rounding could give 44
    // here.
    EXPECT_EQ(t.millisecond, 45);
    // Within half a millisecond of midnight: the next day at 00:00:00.000, date and time agree.
    const rtl::TDateTime nearMidnight(rtl::EncodeDate(2024, 12, 31).value + 0.9999999999);
    // The value lies about 0.009 milliseconds before midnight. If only the time were rounded, the
    // result would be 2024-12-31 at 00:00, almost a full day too early.
    EXPECT_EQ(rtl::DecodeDate(nearMidnight).year, 2025);
    EXPECT_EQ(rtl::DecodeTime(nearMidnight).hour, 0);
}

TEST(DateArithmetic, SplitsDateAndTime) {
    const rtl::TDateTime dt = rtl::EncodeDateTime(2024, 3, 7, 18, 0, 0);
    EXPECT_EQ(rtl::DateOf(dt), rtl::EncodeDate(2024, 3, 7));
    EXPECT_EQ(rtl::TimeOf(dt).value, 0.75);
    // The time part is never negative, even for a date before day zero.
    EXPECT_EQ(rtl::TimeOf(rtl::TDateTime(-1.25)).value, 0.25);
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(1899, 12, 30)), 7); // Saturday
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2024, 3, 7)), 5);   // Thursday
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(2024, 3, 10)), 1);  // Sunday
    // This date is day -6. A remainder of a negative number is negative in C++, so weekdays before
    // day zero need a case of their own.
    EXPECT_EQ(rtl::DayOfWeek(rtl::EncodeDate(1899, 12, 24)), 1); // Sunday
}

TEST(DateArithmetic, IncMonthClampsToTheLastDayAndKeepsTheTime) {
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDate(2024, 1, 31), 1), rtl::EncodeDate(2024, 2, 29));
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDate(2023, 1, 31), 1), rtl::EncodeDate(2023, 2, 28));
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDate(2024, 3, 31), -1), rtl::EncodeDate(2024, 2, 29));
    // Thirteen months back passes a whole year and one more year boundary: January 2024 goes to
    // December 2022. The next line does the same forwards.
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDate(2024, 1, 15), -13), rtl::EncodeDate(2022, 12, 15));
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDate(2024, 11, 30), 14), rtl::EncodeDate(2026, 1, 30));
    // Only the date is clamped, from the 31st to the 30th; noon stays noon.
    EXPECT_EQ(rtl::IncMonth(rtl::EncodeDateTime(2024, 5, 31, 12, 0, 0), 1),
              rtl::EncodeDateTime(2024, 6, 30, 12, 0, 0));
}

TEST(Clock, CanBeReplacedAndRestored) {
    const rtl::TDateTime fixed = rtl::EncodeDateTime(2024, 12, 31, 23, 30, 0);
    // The lambda keeps its own copy of the instant, so it doesn't depend on the local variable.
    rtl::SetClock([fixed] { return fixed; });
    EXPECT_EQ(rtl::Now(), fixed);
    EXPECT_EQ(rtl::Date(), rtl::EncodeDate(2024, 12, 31));
    // An empty function restores the real clock; without this, later tests in the process would
    // still see 2024.
    rtl::SetClock({});
    // The real clock: some day after this code was written.
    EXPECT_GT(rtl::Now().value, rtl::EncodeDate(2024, 1, 1).value);
    EXPECT_NE(rtl::Now(), fixed);
}

TEST(Clock, ReadsOnlyARealInstantFromTheSetting) {
    EXPECT_EQ(rtl::ReadClockSetting("2026-02-10 09:15:00"),
              rtl::EncodeDateTime(2026, 2, 10, 9, 15, 0));
    // The outer edges that must still be accepted: a real leap day and the last second of a day.
    EXPECT_EQ(rtl::ReadClockSetting("2024-02-29 23:59:59"),
              rtl::EncodeDateTime(2024, 2, 29, 23, 59, 59));
    // Each of these used to be taken, or to raise on every reading of the clock.
    for (const char* unreadable :
         {"2023-02-30 10:00:00", "2023-04-31 10:00:00", "2023-13-01 10:00:00",
          "2023-01-01 -1:00:00", "2023-01-01 24:00:00", "2023-01-01 10:60:00", "2023-01-01",
          "tomorrow", ""}) {
        // Adds the text to a failure message, since all the cases share one check.
        SCOPED_TRACE(unreadable);
        EXPECT_EQ(rtl::ReadClockSetting(unreadable), std::nullopt);
    }
    // A null pointer is a valid argument and counts as no setting, the same as an empty text.
    EXPECT_EQ(rtl::ReadClockSetting(nullptr), std::nullopt);
}

} // namespace
