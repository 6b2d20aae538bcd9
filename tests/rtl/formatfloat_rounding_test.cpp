// FormatFloat's rounding against the exact decimal expansion of each value: every double has a
// finite one, which to_chars prints in full, so rounding its text half up is an independent
// reference. The values cover both ways the digits are worked out (whole-number arithmetic up to
// nine decimals and values below 2^53, the decimal text beyond), exact binary ties, and values
// just either side of a decimal half.

#include "rtl/format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// |value| rounded half up to `decimals` places, from its exact decimal expansion, printed with a
// "," before the decimals (at least one integer digit).
std::string ExactlyRounded(double value, int decimals) {
    std::string text(1200, '\0');
    const auto end = std::to_chars(text.data(), text.data() + text.size(), std::fabs(value),
                                   std::chars_format::fixed, 1100)
                         .ptr;
    text.resize(static_cast<std::size_t>(end - text.data()));
    const auto point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, decimals);
    const bool up = text[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    const std::size_t integers = digits.size() - static_cast<std::size_t>(decimals);
    std::string integer = digits.substr(0, integers);
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    return decimals == 0 ? integer : integer + "," + digits.substr(integers);
}

std::vector<double> Values() {
    std::mt19937_64 rng(20261215);
    std::uniform_int_distribution<long long> whole(0, 9'999'999'999LL);
    std::uniform_int_distribution<int> power(0, 12);
    std::uniform_real_distribution<double> exponent(-12, 17);
    std::vector<double> values = {0.5,
                                  1.5,
                                  2.5,
                                  0.125,
                                  0.375,
                                  2.675,
                                  1.005,
                                  1e-300,
                                  4.9e-324,
                                  9007199254740991.0,
                                  9007199254740993.0,
                                  123456789.987654321};
    for (int i = 0; i < 4000; ++i) {
        const double scale = std::pow(10.0, power(rng));
        values.push_back(static_cast<double>(whole(rng)) / scale); // short decimal texts
        values.push_back((static_cast<double>(whole(rng)) * 10 + 5) / (scale * 10));  // x...5
        values.push_back(static_cast<double>(whole(rng) % 100000) + (i % 64) / 64.0); // ties
        values.push_back(std::pow(10.0, exponent(rng))); // any magnitude
    }
    return values;
}

TEST(FormatFloatRounding, MatchesTheExactDecimalExpansionRoundedHalfUp) {
    const rtl::TFormatSettings fs;
    for (int decimals = 0; decimals <= 12; ++decimals) {
        const std::string mask = decimals == 0 ? "0" : "0." + std::string(decimals, '0');
        for (const double magnitude : Values()) {
            if (magnitude >= 1e17)
                continue; // the general format's range
            for (const double value : {magnitude, -magnitude}) {
                const std::string rounded = ExactlyRounded(value, decimals);
                const bool zero = rounded.find_first_not_of("0,") == std::string::npos;
                const std::string expected = value < 0 && !zero ? "-" + rounded : rounded;
                ASSERT_EQ(rtl::FormatFloat(mask, value, fs), expected)
                    << "value " << value << ", mask " << mask;
            }
        }
    }
}

TEST(FormatFloatRounding, GroupsAndDropsOptionalDecimalsOfTheExactRounding) {
    const rtl::TFormatSettings fs;
    for (const double value : Values()) {
        if (value >= 1e15)
            continue;
        std::string expected = ExactlyRounded(value, 3); // "#,##0.0##": one to three decimals
        while (expected.size() > 2 && expected.back() == '0' &&
               expected[expected.size() - 2] != ',')
            expected.pop_back();
        const auto comma = expected.find(',');
        std::string grouped;
        for (std::size_t i = 0; i < comma; ++i) {
            grouped += expected[i];
            if (const auto right = comma - 1 - i; right > 0 && right % 3 == 0)
                grouped += '.';
        }
        grouped += expected.substr(comma);
        ASSERT_EQ(rtl::FormatFloat("#,##0.0##", value, fs), grouped) << "value " << value;
    }
}

} // namespace
