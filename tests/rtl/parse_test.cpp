/*
 * Checks how text becomes floats, integers, dates and date-times under the process-wide format
 * settings. The Try calls answer with a bool, and the float, integer and date ones are held to
 * leaving the caller's variable alone on failure; the throwing calls raise EConvertError for the
 * same texts. The tables run under the settings as delivered, with a decimal comma and
 * day/month/year. Tests that change those settings therefore use a fixture that puts them back, or
 * the tables would depend on the order of the tests.
 */
#include "rtl/exceptions.h"
#include "rtl/format.h"

#include "casename.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Restores the process-wide settings a test changes.
class SettingsFixture : public testing::Test {
protected:
    // FormatSettings() returns a reference to the shared settings, so assigning to it restores
    // them for the whole process. TearDown also runs after a failed check.
    void TearDown() override { rtl::FormatSettings() = saved_; }
    // GoogleTest builds a new fixture object for each test, so this copy is taken just before the
    // test body can change anything.
    const rtl::TFormatSettings saved_ = rtl::FormatSettings();
};

struct FloatCase {
    const char* text;
    std::optional<double> value; // nullopt: not a number under the settings
};

// GoogleTest wants parameter names that are unique and made of letters, digits and underscores, so
// a text such as "12,5" cannot serve as it stands; the row's index goes along with it.
std::string FloatCaseName(const ::testing::TestParamInfo<FloatCase>& info) {
    return qordatest::CaseName(info.index, info.param.text);
}

class StrToFloatTable : public testing::TestWithParam<FloatCase> {};

TEST_P(StrToFloatTable, ReadsOnlyTheDecimalSeparator) {
    const FloatCase& c = GetParam();
    // No row expects -99, so finding it afterwards proves that a refused text wrote nothing.
    double value = -99.0;
    EXPECT_EQ(rtl::TryStrToFloat(c.text, value), c.value.has_value()) << c.text;
    if (c.value) {
        EXPECT_DOUBLE_EQ(value, *c.value) << c.text;
        EXPECT_DOUBLE_EQ(rtl::StrToFloat(c.text), *c.value);
    } else {
        EXPECT_EQ(value, -99.0) << c.text;
        EXPECT_THROW(rtl::StrToFloat(c.text), rtl::EConvertError) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    DeliveredSettings, StrToFloatTable,
    testing::Values(FloatCase{"12,5", 12.5}, FloatCase{"-12,5", -12.5}, FloatCase{"+12,5", 12.5},
                    FloatCase{" 12,5 ", 12.5}, FloatCase{"\t7\r\n", 7.0}, FloatCase{"0", 0.0},
                    FloatCase{",5", 0.5}, FloatCase{"5,", 5.0}, FloatCase{"1e3", 1000.0},
                    FloatCase{"-1,5E-2", -0.015}, FloatCase{"1234567,891", 1234567.891},
                    // the thousand separator and a "." are not accepted
                    FloatCase{"1.234,5", std::nullopt}, FloatCase{"12.5", std::nullopt},
                    FloatCase{"1.234", std::nullopt}, FloatCase{"1 000", std::nullopt},
                    FloatCase{"1,2,3", std::nullopt}, FloatCase{"", std::nullopt},
                    FloatCase{"  ", std::nullopt}, FloatCase{"abc", std::nullopt},
                    FloatCase{"12,5x", std::nullopt}, FloatCase{"--1", std::nullopt},
                    FloatCase{"1e", std::nullopt}, FloatCase{"e3", std::nullopt},
                    FloatCase{",", std::nullopt}, FloatCase{"1E400", std::nullopt},
                    FloatCase{"inf", std::nullopt}, FloatCase{"nan", std::nullopt},
                    FloatCase{"$10", std::nullopt}),
    FloatCaseName);

TEST(StrToFloat, NamesTheTextInItsMessage) {
    try {
        rtl::StrToFloat("abc");
        FAIL() << "no exception";
    } catch (const rtl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

using StrToFloatSettings = SettingsFixture;

// Swaps the two separators: "12,5", which the table accepts, now fails, because the comma has
// become the thousand separator and that is not accepted in input either.
TEST_F(StrToFloatSettings, FollowsTheDecimalSeparatorOfTheSettings) {
    rtl::FormatSettings().DecimalSeparator = '.';
    rtl::FormatSettings().ThousandSeparator = ',';
    EXPECT_DOUBLE_EQ(rtl::StrToFloat("12.5"), 12.5);
    double value = 0;
    EXPECT_FALSE(rtl::TryStrToFloat("12,5", value));
}

TEST(StrToInt, ReadsDecimalAndHexadecimal) {
    EXPECT_EQ(rtl::StrToInt("42"), 42);
    EXPECT_EQ(rtl::StrToInt(" -7 "), -7);
    EXPECT_EQ(rtl::StrToInt("+7"), 7);
    EXPECT_EQ(rtl::StrToInt("$FF"), 255);
    EXPECT_EQ(rtl::StrToInt("0x10"), 16);
    EXPECT_EQ(rtl::StrToInt("2147483647"), 2147483647);
    // The literal 2147483648 does not fit an int, so the smallest value is written as a
    // subtraction.
    EXPECT_EQ(rtl::StrToInt("-2147483648"), -2147483647 - 1);
    // The first text is one above the largest int and must fail instead of wrapping round. "0x"
    // and "$" are prefixes without digits, and "- 1" has a blank after its sign. The variable
    // starts at 3 and the default is 9, so the two results cannot be confused.
    for (const char* bad : {"2147483648", "1,5", "", "12a", "- 1", "+-1", "0x", "$"}) {
        int value = 3;
        EXPECT_FALSE(rtl::TryStrToInt(bad, value)) << bad;
        EXPECT_EQ(value, 3) << bad;
        EXPECT_THROW(rtl::StrToInt(bad), rtl::EConvertError) << bad;
        EXPECT_EQ(rtl::StrToIntDef(bad, 9), 9) << bad;
    }
    EXPECT_EQ(rtl::StrToIntDef("12", 9), 12);
}

struct DateTextCase {
    const char* text;
    std::optional<rtl::TDateTime> value;
};

std::string DateTextCaseName(const ::testing::TestParamInfo<DateTextCase>& info) {
    return qordatest::CaseName(info.index, info.param.text);
}

class TryStrToDateTable : public testing::TestWithParam<DateTextCase> {};

TEST_P(TryStrToDateTable, ReadsTheShortDateFormat) {
    const DateTextCase& c = GetParam();
    // -5 is a value no row expects; it plays the part that -99 plays for floats.
    rtl::TDateTime value(-5.0);
    EXPECT_EQ(rtl::TryStrToDate(c.text, value), c.value.has_value()) << c.text;
    // One check covers both outcomes: a row with a date expects that date, a row without one
    // expects the starting value still in place.
    EXPECT_EQ(value, c.value.value_or(rtl::TDateTime(-5.0))) << c.text;
}

// "1/2/2024" is 1 February, as the day comes first. 30/12/1899 is day zero of TDateTime, so a
// valid date can equal 0 and only the bool tells success. 29/02 passes in 2024 and fails in 2023,
// which is no leap year.
INSTANTIATE_TEST_SUITE_P(
    DayMonthYear, TryStrToDateTable,
    testing::Values(
        DateTextCase{"31/12/2024", rtl::EncodeDate(2024, 12, 31)},
        DateTextCase{"1/2/2024", rtl::EncodeDate(2024, 2, 1)},
        DateTextCase{" 29/02/2024 ", rtl::EncodeDate(2024, 2, 29)},
        DateTextCase{"30/12/1899", rtl::TDateTime(0)}, DateTextCase{"31/02/2024", std::nullopt},
        DateTextCase{"29/02/2023", std::nullopt}, DateTextCase{"32/01/2024", std::nullopt},
        DateTextCase{"31/13/2024", std::nullopt}, DateTextCase{"00/01/2024", std::nullopt},
        DateTextCase{"31-12-2024", std::nullopt}, DateTextCase{"31/12/2024x", std::nullopt},
        DateTextCase{"31/12/20245", std::nullopt}, DateTextCase{"31//2024", std::nullopt},
        DateTextCase{"", std::nullopt}, DateTextCase{"abc", std::nullopt}),
    DateTextCaseName);

using TryStrToDateSettings = SettingsFixture;

TEST_F(TryStrToDateSettings, ExpandsShortYearsAndFillsAMissingYear) {
    // A missing year is taken from the clock, so the clock is held at 1 June 2024: "25/12" becomes
    // 25 December 2024. With that clock the year 73 reads as 2073 and 80 as 1980.
    rtl::SetClock([] { return rtl::EncodeDate(2024, 6, 1); });
    rtl::TDateTime value;
    EXPECT_TRUE(rtl::TryStrToDate("31/12/24", value));
    EXPECT_EQ(value, rtl::EncodeDate(2024, 12, 31));
    EXPECT_TRUE(rtl::TryStrToDate("1/1/80", value));
    EXPECT_EQ(value, rtl::EncodeDate(1980, 1, 1));
    EXPECT_TRUE(rtl::TryStrToDate("1/1/73", value));
    EXPECT_EQ(value, rtl::EncodeDate(2073, 1, 1));
    EXPECT_TRUE(rtl::TryStrToDate("25/12", value));
    EXPECT_EQ(value, rtl::EncodeDate(2024, 12, 25));
    // The fixture restores only the format settings, so the clock has to be given back here. The
    // EXPECT checks above do not end the test when they fail, so this line is still reached.
    rtl::SetClock({});
}

// The order of day, month and year comes from ShortDateFormat and the character between them from
// DateSeparator, so a test that changes one sets the other to match.
TEST_F(TryStrToDateSettings, FollowsTheOrderAndSeparatorOfTheSettings) {
    rtl::FormatSettings().ShortDateFormat = "yyyy-mm-dd";
    rtl::FormatSettings().DateSeparator = '-';
    rtl::TDateTime value;
    EXPECT_TRUE(rtl::TryStrToDate("2024-12-31", value));
    EXPECT_EQ(value, rtl::EncodeDate(2024, 12, 31));
    EXPECT_FALSE(rtl::TryStrToDate("31/12/2024", value));
    rtl::FormatSettings().ShortDateFormat = "mm/dd/yyyy";
    rtl::FormatSettings().DateSeparator = '/';
    EXPECT_TRUE(rtl::TryStrToDate("12/31/2024", value));
    EXPECT_EQ(value, rtl::EncodeDate(2024, 12, 31));
}

TEST(TryStrToDateTime, ReadsADateWithTimeOrATimeAlone) {
    rtl::TDateTime value;
    EXPECT_TRUE(rtl::TryStrToDateTime("31/12/2024 13:45", value));
    EXPECT_EQ(value, rtl::EncodeDateTime(2024, 12, 31, 13, 45, 0));
    EXPECT_TRUE(rtl::TryStrToDateTime("31/12/2024  13:45:10", value));
    EXPECT_EQ(value, rtl::EncodeDateTime(2024, 12, 31, 13, 45, 10));
    EXPECT_TRUE(rtl::TryStrToDateTime("31/12/2024 13:45:10.250", value));
    EXPECT_EQ(value, rtl::EncodeDateTime(2024, 12, 31, 13, 45, 10, 250));
    EXPECT_TRUE(rtl::TryStrToDateTime("31/12/2024", value));
    EXPECT_EQ(value, rtl::EncodeDate(2024, 12, 31));
    EXPECT_TRUE(rtl::TryStrToDateTime("08:30", value));
    EXPECT_EQ(value, rtl::EncodeTime(8, 30, 0));
    // Day -1 with a quarter of a day gives -1.25, not -0.75: before day zero the time fraction
    // counts away from zero.
    EXPECT_TRUE(rtl::TryStrToDateTime("29/12/1899 06:00", value));
    EXPECT_EQ(value.value, -1.25);
    // An hour needs its minutes, the date must come before the time, and a time has at most three
    // parts split by colons.
    for (const char* bad : {"31/12/2024 25:00", "31/12/2024 13", "31/12/2024 13:60",
                            "31/02/2024 10:00", "13:45 31/12/2024", "10:00:00:00"}) {
        EXPECT_FALSE(rtl::TryStrToDateTime(bad, value)) << bad;
    }
}

} // namespace
