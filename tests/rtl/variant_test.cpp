/*
 * Pins how a variant converts between null, text, float, integer, date and boolean values. Each
 * test builds variants from one source type and reads them back through the As methods, so the
 * expected values double as the conversion table. The expected text uses a decimal comma and
 * day/month/year dates, and a conversion that cannot be made throws EVariantError instead of
 * returning a default. Dates and floats share one scale, whole days with the time as the fraction,
 * which is why the same numbers recur in the float and date tests.
 */
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/variant.h"

#include <gtest/gtest.h>

namespace {

TEST(VariantNull, IsEmptyTextAndNoNumber) {
    const rtl::Variant null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_STREQ(null.TypeName(), "Null");
    EXPECT_EQ(null.AsString(), "");
    EXPECT_THROW(null.AsFloat(), rtl::EVariantError);
    EXPECT_THROW(null.AsInteger(), rtl::EVariantError);
    EXPECT_THROW(null.AsBoolean(), rtl::EVariantError);
    EXPECT_THROW(null.AsDateTime(), rtl::EVariantError);
    // The try block only inspects the message; if nothing were thrown it would pass silently, so
    // the EXPECT_THROW on AsFloat above is what proves the throw.
    try {
        null.AsFloat();
    } catch (const rtl::EVariantError& e) {
        EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (Double)");
    }
}

TEST(VariantText, ConvertsUnderTheFormatSettings) {
    EXPECT_EQ(rtl::Variant("12,5").AsFloat(), 12.5);
    EXPECT_EQ(rtl::Variant(" -3 ").AsInteger(), -3);
    EXPECT_EQ(rtl::Variant("2,5").AsInteger(), 2); // ties to even
    EXPECT_EQ(rtl::Variant("31/12/2024").AsDateTime(), rtl::EncodeDate(2024, 12, 31));
    EXPECT_EQ(rtl::Variant("31/12/2024 08:00").AsDateTime(),
              rtl::EncodeDateTime(2024, 12, 31, 8, 0, 0));
    EXPECT_TRUE(rtl::Variant("true").AsBoolean());
    EXPECT_FALSE(rtl::Variant("FALSE").AsBoolean());
    EXPECT_TRUE(rtl::Variant("1").AsBoolean());
    // The point is not accepted as a decimal separator, so this text is refused rather than read
    // as 12.5 or 125.
    EXPECT_THROW(rtl::Variant("12.5").AsFloat(), rtl::EVariantError);
    EXPECT_THROW(rtl::Variant("abc").AsFloat(), rtl::EVariantError);
    EXPECT_THROW(rtl::Variant("").AsFloat(), rtl::EVariantError);
    EXPECT_THROW(rtl::Variant("abc").AsInteger(), rtl::EVariantError);
    // Well formed, but February has no day 31, so the calendar is checked as well as the pattern.
    EXPECT_THROW(rtl::Variant("31/02/2024").AsDateTime(), rtl::EVariantError);
    EXPECT_THROW(rtl::Variant("maybe").AsBoolean(), rtl::EVariantError);
}

TEST(VariantFloat, PrintsTheGeneralFormat) {
    EXPECT_EQ(rtl::Variant(3.0).AsString(), "3");
    EXPECT_EQ(rtl::Variant(2.5).AsString(), "2,5");
    // In binary this sum is about -0.30000000000000004, so the text has to be rounded to fewer
    // digits than the double holds.
    EXPECT_EQ(rtl::Variant(-0.1 - 0.2).AsString(), "-0,3");
    EXPECT_EQ(rtl::Variant(2.5).AsInteger(), 2);
    EXPECT_EQ(rtl::Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(rtl::Variant(-2.5).AsInteger(), -2);
    EXPECT_EQ(rtl::Variant(2.6).AsInteger(), 3);
    // 1e30 is far above the largest 64-bit integer, about 9.22e18, and must throw rather than
    // wrap.
    EXPECT_THROW(rtl::Variant(1e30).AsInteger(), rtl::EVariantError);
    EXPECT_EQ(rtl::Variant(45657.5).AsDateTime(), rtl::EncodeDateTime(2024, 12, 31, 12, 0, 0));
    EXPECT_TRUE(rtl::Variant(0.5).AsBoolean());
    EXPECT_FALSE(rtl::Variant(0.0).AsBoolean());
}

TEST(VariantInteger, ConvertsToEveryType) {
    // Too large for 32 bits yet below 2^53, so the double conversion further down is exact.
    const rtl::Variant v(std::int64_t{1234567890123});
    EXPECT_EQ(v.Type(), rtl::VarType::Integer);
    EXPECT_STREQ(v.TypeName(), "Int64");
    EXPECT_EQ(v.AsString(), "1234567890123");
    EXPECT_EQ(v.AsFloat(), 1234567890123.0);
    EXPECT_EQ(rtl::Variant(-42).AsString(), "-42");
    // Day 0 is 30 December 1899, so day 2 falls on 1 January 1900.
    EXPECT_EQ(rtl::Variant(2).AsDateTime(), rtl::EncodeDate(1900, 1, 1));
}

TEST(VariantDate, PrintsTheShortDateAndTheTimeWhenItHasOne) {
    EXPECT_EQ(rtl::Variant(rtl::EncodeDate(2024, 12, 31)).AsString(), "31/12/2024");
    EXPECT_EQ(rtl::Variant(rtl::EncodeDateTime(2024, 12, 31, 13, 45, 0)).AsString(),
              "31/12/2024 13:45:00");
    EXPECT_EQ(rtl::Variant(rtl::EncodeDate(2024, 12, 31)).AsFloat(), 45657.0);
    // 18:00 is three quarters of a day, so 45657.75 rounds up to the next day's number instead of
    // being truncated to 45657.
    EXPECT_EQ(rtl::Variant(rtl::EncodeDateTime(2024, 12, 31, 18, 0, 0)).AsInteger(), 45658);
    EXPECT_STREQ(rtl::Variant(rtl::TDateTime(1)).TypeName(), "Date");
}

TEST(VariantBoolean, IsTrueFalseAndMinusOne) {
    EXPECT_EQ(rtl::Variant(true).AsString(), "True");
    EXPECT_EQ(rtl::Variant(false).AsString(), "False");
    EXPECT_EQ(rtl::Variant(true).AsInteger(), -1);
    EXPECT_EQ(rtl::Variant(false).AsFloat(), 0.0);
    EXPECT_THROW(rtl::Variant(true).AsDateTime(), rtl::EVariantError);
}

TEST(VariantEquality, NeedsTheSameTypeAndValue) {
    EXPECT_EQ(rtl::Variant(), rtl::Variant::Null());
    EXPECT_EQ(rtl::Variant(1), rtl::Variant(std::int64_t{1}));
    // The stored type counts before the value: the integer 1 and the float 1.0 differ, while int
    // and int64_t arguments both become Integer.
    EXPECT_NE(rtl::Variant(1), rtl::Variant(1.0));
    EXPECT_NE(rtl::Variant(""), rtl::Variant());
    EXPECT_EQ(rtl::Variant("a"), rtl::Variant(std::string("a")));
    EXPECT_NE(rtl::Variant(rtl::TDateTime(1)), rtl::Variant(1.0));
}

} // namespace
