/*
 * Checks the decimal and date-time value classes at their text boundary. Accepted text is turned
 * into a value and written again, and malformed text must raise EConvertError instead of being
 * repaired.
 */
#include "rtl/exceptions.h"
#include "soaprt/xsdatetime.h"
#include "soaprt/xsdecimal.h"

#include <gtest/gtest.h>

namespace {

TEST(TXSDecimalTest, KeepsTheExactTextItWasGiven) {
    // The last text has 30 digits, more than a double can hold, so it survives only if the value
    // is kept as text.
    for (const char* text : {"0", "-12.50", "+3", ".5", "7.", "12345678901234567890.0123456789"}) {
        EXPECT_EQ(soaprt::TXSDecimal(text).NativeToXS(), text);
    }
}

TEST(TXSDecimalTest, RejectsWhatIsNotAnXsDecimal) {
    // Exponents and NaN belong to xs:double, not to xs:decimal. Surrounding blanks are refused,
    // not trimmed.
    for (const char* text : {"", "-", ".", "1,5", "1e3", "12a", " 1", "1 ", "NaN", "--1"}) {
        EXPECT_THROW(soaprt::TXSDecimal{text}, rtl::EConvertError) << text;
    }
    soaprt::TXSDecimal value("1.25");
    EXPECT_THROW(value.SetDecimalString("x"), rtl::EConvertError);
    EXPECT_EQ(value.DecimalString(), "1.25"); // a rejected text leaves the value as it was
}

TEST(TXSDateTimeTest, ParsesAndWritesTheXsForms) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A fraction is written with three digits, so .5 becomes .500; without a fraction none is
    // added. The zone stays as given and is not converted.
    for (const Case& c : {Case{"2024-03-01T08:30:00", "2024-03-01T08:30:00"},
                          Case{"2024-03-01T08:30:00.250-03:00", "2024-03-01T08:30:00.250-03:00"},
                          Case{"2024-02-29T23:59:59Z", "2024-02-29T23:59:59Z"},
                          Case{"2024-03-01T08:30:00.5+05:30", "2024-03-01T08:30:00.500+05:30"}}) {
        EXPECT_EQ(soaprt::TXSDateTime::FromXS(c.in)->NativeToXS(), c.out);
    }
}

TEST(TXSDateTimeTest, RejectsImpossibleDatesAndMalformedText) {
    // 2023 is not a leap year, and hour 24 is refused even with zero minutes.
    for (const char* text : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-01-01T24:00:00",
                             "2024-01-01", "2024-01-01T00:00", "2024-01-01T00:00:00.",
                             "2024-01-01T00:00:00+3", "2024-01-01T00:00:00 "}) {
        EXPECT_THROW(soaprt::TXSDateTime::FromXS(text), rtl::EConvertError) << text;
    }
}

TEST(TXSDateTimeTest, ConvertsTheDayCountBothWays) {
    // 45352.5 is 2024-03-01 12:00 in days since 1899-12-30.
    const auto value = soaprt::TXSDateTime::FromDateTime(rtl::TDateTime(45352.5));
    EXPECT_EQ(value->NativeToXS(), "2024-03-01T12:00:00");
    EXPECT_DOUBLE_EQ(value->AsDateTime().value, 45352.5);
    EXPECT_EQ(soaprt::TXSDateTime().NativeToXS(), "1899-12-30T00:00:00");
    // One day after 1899-12-30 is the 31st, and a quarter of a day is 06:00.
    EXPECT_EQ(soaprt::TXSDateTime::FromDateTime(rtl::TDateTime(1.25))->NativeToXS(),
              "1899-12-31T06:00:00");
}

} // namespace
