/*
 * Checks the text that the date and time functions print, from a mask or from their default
 * formats. Each row of the mask table runs as its own test against one fixed moment with default
 * settings. The plain tests after it vary what the table holds still: the separators, the hour
 * around midnight and noon, day zero, and years of one to four digits.
 */
#include "rtl/format.h"

#include "casename.h"

#include <gtest/gtest.h>

namespace {

struct DateMaskCase {
    const char* format;
    const char* expected;
};

// GoogleTest needs unique names made of letters, digits and underscores, so a mask such as
// "dd/mm/yyyy" can't serve as it stands; the row index goes in with it.
std::string DateMaskCaseName(const ::testing::TestParamInfo<DateMaskCase>& info) {
    return qordatest::CaseName(info.index, info.param.format);
}

// 2024-03-07 (a Thursday) 14:05:09.045
const rtl::TDateTime kMoment = rtl::EncodeDateTime(2024, 3, 7, 14, 5, 9, 45);

class FormatDateTimeTable : public testing::TestWithParam<DateMaskCase> {};

TEST_P(FormatDateTimeTable, PrintsTheMask) {
    EXPECT_EQ(rtl::FormatDateTime(GetParam().format, kMoment, rtl::TFormatSettings{}),
              GetParam().expected)
        << GetParam().format;
}

// The letters mm mean minutes when the field before them is the hour, and the month otherwise: "hh
// mm" prints 14 05, but "hh dd mm" prints 14 07 03. An am/pm marker also changes an hour that
// stands before it, so h gives 2 and not 14.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatDateTimeTable,
    testing::Values(DateMaskCase{"dd/mm/yyyy", "07/03/2024"},
                    DateMaskCase{"HH:MM:SS", "14:05:09"}, // "MM" after hours is minutes
                    DateMaskCase{"hh:nn", "14:05"},
                    DateMaskCase{"dd/mm/yyyy h:nn", "07/03/2024 14:05"},
                    DateMaskCase{"d/m/yy", "7/3/24"}, DateMaskCase{"yyyy-mm-dd", "2024-03-07"},
                    DateMaskCase{"hh:nn:ss.zzz", "14:05:09.045"}, DateMaskCase{"hh mm", "14 05"},
                    DateMaskCase{"hh dd mm", "14 07 03"}, DateMaskCase{"h:nn am/pm", "2:05 pm"},
                    DateMaskCase{"h:nn AM/PM", "2:05 PM"}, DateMaskCase{"h a/p", "2 p"},
                    DateMaskCase{"h ampm", "2 PM"}, DateMaskCase{"ddd dddd", "qui quinta-feira"},
                    DateMaskCase{"mmm mmmm", "mar março"},
                    DateMaskCase{"'dia' dd \"de\" mmmm", "dia 07 de março"},
                    DateMaskCase{"ddddd", "07/03/2024"}, DateMaskCase{"c", "07/03/2024 14:05:09"},
                    DateMaskCase{"t", "14:05"}, DateMaskCase{"tt", "14:05:09"},
                    DateMaskCase{"[x]", "[x]"}),
    DateMaskCaseName);

TEST(FormatDateTime, PrintsTheSeparatorsOfTheSettings) {
    rtl::TFormatSettings fs;
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn", kMoment, fs), "07-03-2024 14.05");
    // The quoted slash is literal text, so it stays as it is although DateSeparator is now a
    // hyphen.
    EXPECT_EQ(rtl::FormatDateTime("dd'/'mm", kMoment, fs), "07/03");
}

TEST(FormatDateTime, TwelveHourClockAroundMidnightAndNoon) {
    const rtl::TFormatSettings fs;
    // Hour 0 prints as 12 with a marker in the mask; without one the same moment gives 00, as the
    // last check shows.
    EXPECT_EQ(rtl::FormatDateTime("h am/pm", rtl::EncodeTime(0, 30, 0), fs), "12 am");
    EXPECT_EQ(rtl::FormatDateTime("h am/pm", rtl::EncodeTime(12, 30, 0), fs), "12 pm");
    EXPECT_EQ(rtl::FormatDateTime("hh", rtl::EncodeTime(0, 30, 0), fs), "00");
}

TEST(DateToStr, UsesTheShortDateFormat) {
    EXPECT_EQ(rtl::DateToStr(rtl::EncodeDate(2024, 12, 31)), "31/12/2024");
    EXPECT_EQ(rtl::DateToStr(rtl::EncodeDateTime(2024, 1, 2, 23, 59, 0)), "02/01/2024");
    // Day number zero is 30 December 1899, so a zero value prints as a date and not as empty text.
    EXPECT_EQ(rtl::DateToStr(rtl::TDateTime(0)), "30/12/1899");
    EXPECT_EQ(rtl::TimeToStr(rtl::EncodeTime(8, 5, 3)), "08:05:03");
    // At exactly midnight the time part is left out.
    EXPECT_EQ(rtl::DateTimeToStr(rtl::EncodeDate(2024, 12, 31)), "31/12/2024");
    EXPECT_EQ(rtl::DateTimeToStr(rtl::EncodeDateTime(2024, 12, 31, 13, 45, 0)),
              "31/12/2024 13:45:00");
}

} // namespace

// Numbers are padded with zeros to the letters' width and never cut: years of one to four digits,
// the first and last moments of a day.
TEST(FormatDateTime, PadsNumbersToTheirWidth) {
    // yy keeps the last two digits of the year: 999 gives 99 and year 1 gives 01.
    const struct {
        rtl::TDateTime moment;
        const char* format;
        const char* expected;
    } cases[] = {
        {rtl::EncodeDateTime(1, 1, 1, 0, 0, 0, 0), "yyyy yy d dd h hh n nn s ss z zzz",
         "0001 01 1 01 0 00 0 00 0 00 0 000"},
        {rtl::EncodeDateTime(9, 2, 3, 4, 5, 6, 7), "yyyy/mm/dd hh:nn:ss.zzz",
         "0009/02/03 04:05:06.007"},
        {rtl::EncodeDateTime(999, 10, 11, 12, 13, 14, 150), "yyyy yy m", "0999 99 10"},
        {rtl::EncodeDateTime(9999, 12, 31, 23, 59, 59, 999), "dd/mm/yyyy hh:nn:ss.zzz",
         "31/12/9999 23:59:59.999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::FormatDateTime(c.format, c.moment, rtl::TFormatSettings{}), c.expected)
            << c.format;
    }
}
