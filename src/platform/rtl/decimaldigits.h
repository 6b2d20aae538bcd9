#pragma once
// Exact decimal digits of a double, rounded half away from zero. Internal to rtl.

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl::detail {

// Room for the digits of one rounding: on the stack for the usual number of decimals, on the
// heap beyond that.
class DigitBuffer {
public:
    DigitBuffer() = default;
    DigitBuffer(const DigitBuffer&) = delete;
    DigitBuffer& operator=(const DigitBuffer&) = delete;

    // At least `size` bytes; the previous contents are not kept.
    char* Reserve(std::size_t size);

private:
    static constexpr std::size_t kSmall = 128;
    char small_[kSmall];
    std::string large_;
};

// |value| rounded to `decimals` places, half away from zero on the exact binary value (0.125 is a
// tie and goes up; 2.675 lies below the half and goes down). The views point into the buffer.
struct FixedDigits {
    std::string_view integer;  // without leading zeros; empty for 0
    std::string_view fraction; // exactly `decimals` digits
};

FixedDigits RoundToDecimals(double value, int decimals, DigitBuffer& buffer);

// The same rounding as a whole number, |value| * 10^decimals rounded half up, for the cases that
// fit 64 bits (up to 9 decimals, |value| below 2^53); false for the others.
bool RoundToScaled(double value, int decimals, std::uint64_t& scaled);

inline constexpr std::uint64_t kPowers10[] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};

// 10^n for n from 0 to 9.
inline std::uint64_t PowerOf10(int n) {
    return kPowers10[n];
}

// The most decimals RoundToScaled covers.
inline constexpr int kMostScaledDecimals = 9;

// RoundToScaled for the usual amounts, in floating point, with scale = 10^decimals: below 2^40 the
// product is off the exact one by at most 2^-14, so where its fraction is farther than 2^-12 from
// a half both round alike. False for ties, near-ties, larger products and NaN, which take the
// exact route.
inline bool RoundUsualAmount(double magnitude, double scale, std::uint64_t& scaled) {
    const double product = magnitude * scale;
    if (!(product < 0x1p40)) {
        return false;
    }
    const auto whole = static_cast<std::uint64_t>(product);
    const double fraction = product - static_cast<double>(whole);
    if (fraction < 0.5 - 0x1p-12 || fraction > 0.5 + 0x1p-12) {
        scaled = whole + (fraction > 0.5 ? 1 : 0);
        return true;
    }
    return false;
}

} // namespace rtl::detail
