#include "rtl/decimaldigits.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace rtl::detail {

namespace {

// True when value * 10^decimals is a whole number, i.e. the value's exact decimal expansion has at
// most `decimals` digits after the point. A finite double is m * 2^e with m odd; for e < 0 the
// expansion has exactly -e decimal digits.
bool ExactWithin(double value, int decimals) {
    if (value == 0.0) {
        return true;
    }
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int binaryExponent = exponent - 53;
    while ((mantissa & 1U) == 0U) {
        mantissa >>= 1U;
        ++binaryExponent;
    }
    return binaryExponent >= 0 || -binaryExponent <= decimals;
}

// The exact value correctly rounded to `decimals` places ("123.45"). Ties cannot reach here.
std::string Fixed(double value, int decimals) {
    std::string text(330 + static_cast<std::size_t>(decimals), '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

// Adds one unit in the last place to a text of digits and at most one '.'.
void IncrementLast(std::string& text) {
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it == '.') {
            continue;
        }
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    text.insert(text.begin(), '1');
}

} // namespace

FixedDigits RoundToDecimals(double value, int decimals) {
    const double magnitude = std::fabs(value);
    std::string text;
    if (!ExactWithin(magnitude, decimals) && ExactWithin(magnitude, decimals + 1)) {
        // An exact tie: the digit after the last kept one is a 5 with nothing behind it.
        text = Fixed(magnitude, decimals + 1);
        text.pop_back();
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
        IncrementLast(text);
    } else {
        text = Fixed(magnitude, decimals);
    }
    FixedDigits digits;
    const auto point = text.find('.');
    digits.integer = text.substr(0, point);
    if (point != std::string::npos) {
        digits.fraction = text.substr(point + 1);
    }
    const auto firstNonZero = digits.integer.find_first_not_of('0');
    digits.integer.erase(0,
                         firstNonZero == std::string::npos ? digits.integer.size() : firstNonZero);
    return digits;
}

} // namespace rtl::detail
