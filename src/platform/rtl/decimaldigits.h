#pragma once
// Exact decimal digits of a double, rounded half away from zero. Internal to rtl.

#include <string>

namespace rtl::detail {

// |value| rounded to `decimals` places, half away from zero on the exact binary value (0.125 is a
// tie and goes up; 2.675 lies below the half and goes down).
struct FixedDigits {
    std::string integer;  // without leading zeros; empty for 0
    std::string fraction; // exactly `decimals` digits
};

FixedDigits RoundToDecimals(double value, int decimals);

} // namespace rtl::detail
