// The process-wide format settings and the general float format.

#include "rtl/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rtl {

// The settings are built on the first call and handed out by reference, so a change made through
// the result shows in later calls that use the default settings.
TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}

std::string FloatToStr(double value, const TFormatSettings& fs) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0.0) {
        return "0";
    }
    constexpr int kPrecision = 15;
    char buffer[40];
    // The %e conversion does the rounding to 15 significant digits: 0.1 + 0.2 becomes
    // 3.00000000000000e-01. The sign is left out here and put back when `out` is started.
    std::snprintf(buffer, sizeof buffer, "%.*e", kPrecision - 1, std::fabs(value));
    // buffer: d.dddddddddddddde[+-]XX
    const std::string text(buffer);
    const auto ePos = text.find('e');
    // Skips the one character after the first digit, whatever point the C locale printed, so
    // 1234.5 leaves 123450000000000 with exponent 3, then 12345 once the zeros are trimmed.
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string out = value < 0 ? "-" : "";
    // An exponent of 15 means 16 integer digits, more than the rounding kept.
    if (exponent >= kPrecision || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += fs.DecimalSeparator;
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        out += '0';
        out += fs.DecimalSeparator;
        // For 0.05 the exponent is -2, so one zero goes between the separator and the digit 5.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    // Trimming may have removed zeros that belong to the integer part: 1200 arrives as "12" with
    // four integer digits and gets two zeros back.
    if (digits.size() <= integerDigits) {
        out += digits;
        out.append(integerDigits - digits.size(), '0');
        return out;
    }
    out.append(digits, 0, integerDigits);
    out += fs.DecimalSeparator;
    out.append(digits, integerDigits);
    return out;
}

std::string FloatToStr(double value) {
    return FloatToStr(value, FormatSettings());
}

} // namespace rtl
