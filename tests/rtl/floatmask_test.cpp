// FloatMask against FormatFloat: the same bytes for every mask and value, including the values
// that leave the fast route (NaN, infinities, huge numbers, more decimals than 64 bits carry).

#include "rtl/floatmask.h"
#include "rtl/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kMasks = {
    "###,###,##0.00",
    "00#.###",
    "#,###,###0.000",
    "##0.00",
    "#######",
    "000000",
    "0",
    "#",
    "#.##",
    "0.0",
    "#,##0",
    ",0",
    "0.000000000",
    "0.##########",
    "#,##0.0#",
    "000,000.000",
    "0.",
    "#,#",
    "'R$ '#,##0.00",
    "0.00;(0.00);'zero'",
    "#,##0.00 'kg'",
    "",
    ".00",
    "#.#.#",
    "00000000000000000000",
};

const std::vector<double> kValues = {
    0.0,
    -0.0,
    0.004,
    -0.004,
    0.005,
    -0.005,
    0.5,
    1.5,
    -2.5,
    0.125,
    1.005,
    2.675,
    999.995,
    999,
    1000,
    -1000,
    100000,
    12345678,
    1234567.891,
    -1234567.891,
    123456789012345.67,
    1e15,
    9.99e17,
    1e18,
    -1e19,
    1e20,
    1e-7,
    4503599627370496.5,
    9007199254740993.0,
    0.1 + 0.2,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::denorm_min(),
};

void ExpectSameAsFormatFloat(const rtl::TFormatSettings& fs) {
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<long long> cents(-10'000'000'000LL, 10'000'000'000LL);
    for (const std::string& mask : kMasks) {
        const rtl::FloatMask compiled(mask);
        for (const double value : kValues) {
            EXPECT_EQ(compiled.Format(value, fs), rtl::FormatFloat(mask, value, fs))
                << "mask \"" << mask << "\", value " << value;
        }
        // Amounts with a few decimals, as the forms print them, and ties at the last place.
        for (int i = 0; i < 300; ++i) {
            const double value = static_cast<double>(cents(random)) / (i % 2 == 0 ? 1000 : 100000);
            ASSERT_EQ(compiled.Format(value, fs), rtl::FormatFloat(mask, value, fs))
                << "mask \"" << mask << "\", value " << value;
        }
    }
}

TEST(FloatMask, PrintsWhatFormatFloatPrints) {
    ExpectSameAsFormatFloat(rtl::FormatSettings());
}

// What WriteBefore writes before the end it is given: FormatFloat's bytes, nothing past the end.
// False when it leaves the value to Format.
bool ExpectWrittenInPlace(const rtl::FloatMask& compiled, const std::string& mask, double value) {
    char buffer[rtl::FloatMask::kRoom + 1];
    buffer[rtl::FloatMask::kRoom] = '|';
    char* const end = buffer + rtl::FloatMask::kRoom;
    const char* start = compiled.WriteBefore(end, value);
    if (start == nullptr) {
        return false;
    }
    EXPECT_EQ(std::string(start, static_cast<const char*>(end)), rtl::FormatFloat(mask, value))
        << "mask \"" << mask << "\", value " << value;
    EXPECT_EQ(*end, '|'); // nothing written past the end
    return true;
}

// AppendTo writes what Format returns after the text already there, for plain masks and for those
// that take the general route; WriteBefore writes the same bytes before the end it is given, for
// plain masks on the usual amounts (ties at the last place among them), and leaves the rest to
// Format.
TEST(FloatMask, AppendsAndWritesWhatItFormats) {
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<long long> cents(-10'000'000'000LL, 10'000'000'000LL);
    int writtenInPlace = 0;
    for (const std::string& mask : kMasks) {
        const rtl::FloatMask compiled(mask);
        for (const double value : kValues) {
            std::string text = "R$ ";
            compiled.AppendTo(text, value);
            EXPECT_EQ(text, "R$ " + rtl::FormatFloat(mask, value))
                << "mask \"" << mask << "\", value " << value;
            writtenInPlace += ExpectWrittenInPlace(compiled, mask, value) ? 1 : 0;
        }
        for (int i = 0; i < 300; ++i) {
            const double value = static_cast<double>(cents(random)) / (i % 2 == 0 ? 1000 : 100000);
            writtenInPlace += ExpectWrittenInPlace(compiled, mask, value) ? 1 : 0;
        }
    }
    EXPECT_GT(writtenInPlace, 0);
}

TEST(FloatMask, FollowsTheSettingsItIsGiven) {
    rtl::TFormatSettings fs;
    fs.ThousandSeparator = ',';
    fs.DecimalSeparator = '.';
    ExpectSameAsFormatFloat(fs);
}

TEST(FloatMask, KnownAmounts) {
    // Fixed points of the differential test, so that a fault shared by both sides still shows.
    const struct {
        const char* mask;
        double value;
        const char* text;
    } cases[] = {
        {"###,###,##0.00", 1234567.891, "1.234.567,89"},
        {"###,###,##0.00", -0.004, "0,00"},
        {"###,###,##0.00", 0.125, "0,13"},
        {"00#.###", 5, "005"},
        {"00#.###", 12.5, "012,5"},
        {"#,###,###0.000", 1234.5, "1.234,500"},
        {"#######", 0, ""},
        {"000000", 42, "000042"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::FloatMask(c.mask).Format(c.value), c.text) << c.mask << " " << c.value;
    }
}

} // namespace
