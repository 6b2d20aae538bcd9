/*
 * Checks FormatFloat against tables of mask, value and expected text, then FloatToStr against a
 * table of its own. Each INSTANTIATE block feeds one group of rows to the same parameterised test,
 * which passes freshly built settings so that the process-wide ones can't affect the result. Two
 * plain tests cover the separators: one passes its own settings, the other changes the
 * process-wide ones and must put them back for the tests that follow.
 */
#include "rtl/format.h"

#include "casename.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

// In a mask the comma always asks for grouping and the point marks the decimals, while the
// expected text uses the separators of the settings. So "#,##0.00" with 1234.5 is expected as
// "1.234,50".
struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

std::string MaskCaseName(const ::testing::TestParamInfo<MaskCase>& info) {
    return qordatest::CaseName(info.index, info.param.mask, info.param.value);
}

// GoogleTest finds this operator through the namespace of MaskCase and prints a readable case
// instead of the bytes of the struct. The value goes out with the stream's default six significant
// digits, so 0.49999999999999994 shows as 0.5 in a failure message.
std::ostream& operator<<(std::ostream& os, const MaskCase& c) {
    return os << "FormatFloat(\"" << c.mask << "\", " << c.value << ")";
}

// Every case runs under the delivered settings: "." grouping, "," decimals.
class FormatFloatTable : public testing::TestWithParam<MaskCase> {};

TEST_P(FormatFloatTable, PrintsTheMask) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(rtl::FormatFloat(c.mask, c.value, rtl::TFormatSettings{}), c.expected) << c;
}

// The masks the mirror invoices and the price report use.
INSTANTIATE_TEST_SUITE_P(
    PrintedForms, FormatFloatTable,
    testing::Values(MaskCase{"###,###,##0.00", 1234.5, "1.234,50"}, MaskCase{"00#.###", 5, "005"},
                    MaskCase{"00#.###", 5.5, "005,5"}, MaskCase{"#,###,###0.000", 0, "0,000"},
                    MaskCase{"000000", 1234, "001234"}, MaskCase{"#0", 7, "7"},
                    MaskCase{"##0.00", 0.125, "0,13"}, MaskCase{"#,0;-#,0", -1234, "-1.234"},
                    MaskCase{"#,0.0000;-#,0.0000", 2.5, "2,5000"}, MaskCase{"###.00", 0.5, ",50"},
                    MaskCase{"##,###.000", 1234.5678, "1.234,568"}, MaskCase{"#######", 0, ""},
                    MaskCase{"00#.###", 1234.5, "1234,5"}, MaskCase{"##0.00", 2.675, "2,67"}),
    MaskCaseName);

// Half away from zero on the exact binary value: exact ties go up, values whose binary form lies
// below the half go down whatever their short decimal text suggests.
INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatFloatTable,
    testing::Values(MaskCase{"0", 0.5, "1"}, MaskCase{"0", 1.5, "2"}, MaskCase{"0", 2.5, "3"},
                    MaskCase{"0", -2.5, "-3"}, MaskCase{"0", 0.49999999999999994, "0"},
                    MaskCase{"0.00", 1.125, "1,13"}, MaskCase{"0.00", -1.125, "-1,13"},
                    MaskCase{"0.00", 1.005, "1,00"}, MaskCase{"0.00", 0.285, "0,28"},
                    MaskCase{"0.0", 0.25, "0,3"}, MaskCase{"0.0", 0.35, "0,3"},
                    MaskCase{"0.0", 0.05, "0,1"}, MaskCase{"0.000", 1.0005, "1,000"},
                    MaskCase{"0.0", 9.96, "10,0"}, MaskCase{"#,##0.00", 999.995, "1.000,00"},
                    MaskCase{"0.00", 1234567.675, "1234567,68"},
                    MaskCase{"0.0000000000", 0.1, "0,1000000000"},
                    MaskCase{"0.00", 1e-300, "0,00"}),
    MaskCaseName);

// A value that rounds to zero prints as zero: no minus sign, and the zero section when present.
INSTANTIATE_TEST_SUITE_P(RoundedToZero, FormatFloatTable,
                         testing::Values(MaskCase{"0.00", -0.001, "0,00"},
                                         MaskCase{"0.00", -0.0, "0,00"}, MaskCase{"0", -0.4, "0"},
                                         MaskCase{"0;(0)", -0.4, "0"},
                                         MaskCase{"0.0;(0.0);zero", -0.01, "zero"},
                                         MaskCase{"0.0;(0.0);zero", 0.01, "zero"},
                                         MaskCase{"#.#", 0.04, ""}, MaskCase{"0.#", 0.04, "0"},
                                         MaskCase{"#,##0.00", -0.004999, "0,00"}),
                         MaskCaseName);

// Sections stand in the order positive, negative, zero. A negative section of its own prints the
// magnitude and supplies its own sign, so "0;-0" turns -7 into "-7" and not "--7". With only two
// sections zero uses the first, and -0.0 counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Sections, FormatFloatTable,
    testing::Values(MaskCase{"0.00;(0.00)", -1.5, "(1,50)"}, MaskCase{"0.00;(0.00)", 1.5, "1,50"},
                    MaskCase{"0.00;(0.00);\"zero\"", 0, "zero"},
                    MaskCase{"0.00;(0.00);'-'", -0.0, "-"}, MaskCase{"0.00;(0.00)", 0, "0,00"},
                    // an empty section falls back to the first, with the sign
                    MaskCase{"0.00;", -1, "-1,00"}, MaskCase{"0.00;;", 0, "0,00"},
                    MaskCase{"0;;zero", -3, "-3"}, MaskCase{"0;;zero", 0, "zero"},
                    // a fourth section is ignored
                    MaskCase{"0;1;2;3", 0, "2"}, MaskCase{"0;-0", -7, "-7"},
                    MaskCase{"#,##0.00;-#,##0.00", -1234567.891, "-1.234.567,89"}),
    MaskCaseName);

// Quotes of either kind hide mask characters, the semicolon included, and an unclosed quote runs
// to the end of the mask. Digits fill the places from the right and any surplus goes in at the
// first place: 12345 in "00-00" puts 45 after the hyphen and 123 before it. A minus sign goes
// ahead of leading literals, as in "-x1,00".
INSTANTIATE_TEST_SUITE_P(
    QuotedLiterals, FormatFloatTable,
    testing::Values(MaskCase{"\"R$ \"#,##0.00", 1234.5, "R$ 1.234,50"},
                    MaskCase{"'a;b'0", 5, "a;b5"}, MaskCase{"'a;b'0;'neg'0", -5, "neg5"},
                    MaskCase{"'#0.,'0", 7, "#0.,7"}, MaskCase{"0 \"kg\"", 12, "12 kg"},
                    MaskCase{"x0.00", -1, "-x1,00"}, MaskCase{"0\"'\"", 3, "3'"},
                    MaskCase{"0 'open", 3, "3 open"}, MaskCase{"00-00", 12345, "123-45"},
                    MaskCase{"a#b#c", 1, "ab1c"}, MaskCase{"0.0a0", 1.25, "1,2a5"},
                    MaskCase{"0%", 15, "15%"}),
    MaskCaseName);

// One comma anywhere in the section turns grouping on, even after the decimals as in "0.00,"; its
// position doesn't matter. Zeros added as padding are grouped too, so 1234 in "000,000" gives
// "001.234".
INSTANTIATE_TEST_SUITE_P(Grouping, FormatFloatTable,
                         testing::Values(MaskCase{"#,##0", 0, "0"}, MaskCase{"#,##0", 999, "999"},
                                         MaskCase{"#,##0", 1000, "1.000"},
                                         MaskCase{"#,##0", -1234567, "-1.234.567"},
                                         MaskCase{"#,##0", 123456789, "123.456.789"},
                                         MaskCase{"#,", 1234567, "1.234.567"},
                                         MaskCase{"0.00,", 1234567, "1.234.567,00"},
                                         MaskCase{"000,000", 1234, "001.234"},
                                         MaskCase{"#,#", 0, ""}),
                         MaskCaseName);

// The last 0 after the point sets how many decimals must print, and the count of places sets how
// many may. In "0.#0" the # comes before a 0 and so is mandatory too: 1.5 gives "1,50". When no
// decimals are left the separator goes as well, and a second point is ignored.
INSTANTIATE_TEST_SUITE_P(
    Decimals, FormatFloatTable,
    testing::Values(MaskCase{"0.0#", 1.5, "1,5"}, MaskCase{"0.0#", 1.25, "1,25"},
                    MaskCase{"0.0#", 1, "1,0"}, MaskCase{"0.#0", 1.5, "1,50"},
                    MaskCase{"0.##", 1, "1"}, MaskCase{"0.##", 1.999, "2"},
                    MaskCase{"0.00##", 3.14159, "3,1416"}, MaskCase{"#.##", 0.5, ",5"},
                    MaskCase{".00", 12.5, "12,50"}, MaskCase{"0.", 12.5, "13"},
                    MaskCase{"0.0.0", 1.25, "1,25"}, MaskCase{"abc", 12, "abc"}),
    MaskCaseName);

// 72057594037927936 is 2 to the power 56, above the range where a double holds every whole number,
// yet all its digits must print. With 1e20 the mask is dropped altogether, grouping included.
INSTANTIATE_TEST_SUITE_P(
    LargeValues, FormatFloatTable,
    testing::Values(MaskCase{"#,##0", 1234567890123.0, "1.234.567.890.123"},
                    MaskCase{"0.00", 1e15, "1000000000000000,00"},
                    MaskCase{"#,##0", 1e15, "1.000.000.000.000.000"},
                    MaskCase{"0", 72057594037927936.0, "72057594037927936"},
                    MaskCase{"00000000000000000000", 5, "00000000000000000005"},
                    // beyond 18 integer digits the general format takes over
                    MaskCase{"#,##0", 1e20, "1E20"}, MaskCase{"0.00", -1e19, "-1E19"}),
    MaskCaseName);

// An empty mask asks for the general format. Infinities and NaN print as words whatever decimals
// the mask demands.
INSTANTIATE_TEST_SUITE_P(
    Special, FormatFloatTable,
    testing::Values(MaskCase{"", 12.5, "12,5"}, MaskCase{"", 0, "0"},
                    MaskCase{"0.00", std::numeric_limits<double>::infinity(), "INF"},
                    MaskCase{"0.00", -std::numeric_limits<double>::infinity(), "-INF"},
                    MaskCase{"0.00", std::nan(""), "NAN"}),
    MaskCaseName);

TEST(FormatFloat, PrintsTheSeparatorsOfTheSettingsGiven) {
    rtl::TFormatSettings fs;
    fs.ThousandSeparator = ',';
    fs.DecimalSeparator = '.';
    EXPECT_EQ(rtl::FormatFloat("#,##0.00", 1234567.891, fs), "1,234,567.89");
    // 2.25 is exact in binary, so one decimal is a true tie and rounds up to 2.3. The point and
    // comma inside the quotes are not replaced by the separators.
    EXPECT_EQ(rtl::FormatFloat("'a.b,c' 0.0", 2.25, fs), "a.b,c 2.3");
}

// The overload without a settings argument reads the shared object at each call, so a change made
// through the reference shows in the next result. The first check relies on the defaults still
// being in place when the test starts.
TEST(FormatFloat, FollowsTheProcessWideSettings) {
    rtl::TFormatSettings& fs = rtl::FormatSettings();
    // This has to be a copy: a second reference would change along with fs and leave nothing to
    // restore.
    const rtl::TFormatSettings saved = fs;
    EXPECT_EQ(rtl::FormatFloat("#,##0.00", 1234.5), "1.234,50");
    fs.DecimalSeparator = '.';
    fs.ThousandSeparator = ' ';
    EXPECT_EQ(rtl::FormatFloat("#,##0.00", 1234.5), "1 234.50");
    // The checks above are EXPECT and not ASSERT, so a mismatch doesn't return from the test
    // before the settings are restored.
    fs = saved;
}

struct GeneralCase {
    double value;
    const char* expected;
};

std::string GeneralCaseName(const ::testing::TestParamInfo<GeneralCase>& info) {
    return qordatest::CaseName(info.index, info.param.value);
}

class FloatToStrTable : public testing::TestWithParam<GeneralCase> {};

TEST_P(FloatToStrTable, PrintsFifteenSignificantDigits) {
    EXPECT_EQ(rtl::FloatToStr(GetParam().value, rtl::TFormatSettings{}), GetParam().expected)
        << GetParam().value;
}

// The value is rounded to fifteen significant digits before the notation is chosen:
// 999999999999999.9 becomes 1E15, while 1e14 still fits in fifteen digits and prints in full. On
// the small side 1e-5 stays plain and 1e-6 turns to an exponent. The rounding also hides binary
// noise, so 0.1 + 0.2 prints as 0,3.
INSTANTIATE_TEST_SUITE_P(
    General, FloatToStrTable,
    testing::Values(GeneralCase{0, "0"}, GeneralCase{-0.0, "0"}, GeneralCase{3, "3"},
                    GeneralCase{2.5, "2,5"}, GeneralCase{-2.5, "-2,5"}, GeneralCase{1234, "1234"},
                    GeneralCase{0.1 + 0.2, "0,3"}, GeneralCase{1e20, "1E20"},
                    GeneralCase{1.5e-7, "1,5E-7"}, GeneralCase{1e-5, "0,00001"},
                    GeneralCase{1e-6, "1E-6"}, GeneralCase{-1e-10, "-1E-10"},
                    GeneralCase{1e14, "100000000000000"}, GeneralCase{1e15, "1E15"},
                    GeneralCase{123456789012345.6, "123456789012346"},
                    GeneralCase{999999999999999.9, "1E15"},
                    GeneralCase{1.23456789012345678, "1,23456789012346"}),
    GeneralCaseName);

} // namespace
