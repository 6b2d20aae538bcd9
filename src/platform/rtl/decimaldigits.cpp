#include "rtl/decimaldigits.h"

#include <algorithm>
#include <bit>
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
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int binaryExponent = exponent - 53 + std::countr_zero(mantissa);
    return binaryExponent >= 0 || -binaryExponent <= decimals;
}

#ifdef __SIZEOF_INT128__

// |value| * 10^decimals rounded half up, computed on whole numbers: a double below 2^53 is
// M * 2^E exactly (M below 2^53, E at most 0), so the product is M * 10^decimals shifted right by
// -E, and the bits shifted out decide the rounding. False when the result does not fit 64 bits
// or there are more decimals than this covers.
bool RoundWhole(double magnitude, int decimals, std::uint64_t& scaled) {
    if (decimals < 0 || decimals > kMostScaledDecimals || !(magnitude < 9007199254740992.0)) {
        return false;
    }
    // The usual amounts first, in floating point; ties and near-ties take the exact route below.
    if (RoundUsualAmount(magnitude, static_cast<double>(kPowers10[decimals]), scaled)) {
        return true;
    }
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // A subnormal has no hidden bit and the exponent of the smallest normal.
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int shift = 1075 - std::max(biased, 1); // -E, at least 0 below 2^53
    using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(mantissa) * kPowers10[decimals];
    Wide rounded = 0;
    if (shift == 0) {
        rounded = product;
    } else if (shift < 128) {
        const Wide dropped = product & ((Wide{1} << shift) - 1);
        rounded = (product >> shift) + (dropped >= (Wide{1} << (shift - 1)) ? 1 : 0);
    } // else: the product is below 2^83, shifted by 128 or more it is less than a half: 0
    if (rounded > UINT64_MAX) {
        return false;
    }
    scaled = static_cast<std::uint64_t>(rounded);
    return true;
}

// Writes the digits of `scaled` with `decimals` of them after the point into `out` (at least 32
// bytes), the integer part without leading zeros.
FixedDigits SplitWhole(std::uint64_t scaled, int decimals, char* out) {
    const std::uint64_t unit = kPowers10[decimals];
    const std::uint64_t whole = scaled / unit;
    std::uint64_t rest = scaled % unit;
    char* integerEnd = out;
    if (whole != 0) {
        integerEnd = std::to_chars(out, out + 20, whole).ptr;
    }
    char* const fraction = integerEnd;
    for (int i = decimals - 1; i >= 0; --i) {
        fraction[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return {std::string_view(out, static_cast<std::size_t>(integerEnd - out)),
            std::string_view(fraction, static_cast<std::size_t>(decimals))};
}
#endif

// Adds one unit in the last place to a text of digits and at most one '.'; a carry out of the
// first digit is written at first[-1], which the caller keeps free. Returns the new start.
char* IncrementLast(char* first, char* last) {
    for (char* it = last; it != first;) {
        --it;
        if (*it == '.') {
            continue;
        }
        if (*it != '9') {
            ++*it;
            return first;
        }
        *it = '0';
    }
    *--first = '1';
    return first;
}

// The largest double has 309 integer digits; a point, the decimals, one decimal more for a tie,
// and a byte in front for a carry.
std::size_t TextRoom(int decimals) {
    return 320 + static_cast<std::size_t>(decimals);
}

} // namespace

char* DigitBuffer::Reserve(std::size_t size) {
    if (size <= kSmall) {
        return small_;
    }
    large_.resize(size);
    return large_.data();
}

bool RoundToScaled(double value, int decimals, std::uint64_t& scaled) {
#ifdef __SIZEOF_INT128__
    return RoundWhole(std::fabs(value), decimals, scaled);
#else
    (void)value;
    (void)decimals;
    (void)scaled;
    return false;
#endif
}

FixedDigits RoundToDecimals(double value, int decimals, DigitBuffer& buffer) {
    const double magnitude = std::fabs(value);
#ifdef __SIZEOF_INT128__
    if (std::uint64_t scaled = 0; RoundWhole(magnitude, decimals, scaled)) {
        return SplitWhole(scaled, decimals, buffer.Reserve(32));
    }
#endif
    // Below 1e18 at most 18 integer digits come out, so the small buffer serves most masks.
    const std::size_t room =
        magnitude < 1e18 ? 24 + static_cast<std::size_t>(decimals) + 2 : TextRoom(decimals);
    char* const start = buffer.Reserve(room) + 1; // start[-1] takes a carry
    char* const end = start + room - 1;
    char* first = start;
    char* last = nullptr;
    if (!ExactWithin(magnitude, decimals) && ExactWithin(magnitude, decimals + 1)) {
        // An exact tie: the digit after the last kept one is a 5 with nothing behind it.
        last = std::to_chars(start, end, magnitude, std::chars_format::fixed, decimals + 1).ptr;
        --last;
        if (last != first && last[-1] == '.') {
            --last;
        }
        first = IncrementLast(first, last);
    } else {
        last = std::to_chars(start, end, magnitude, std::chars_format::fixed, decimals).ptr;
    }
    const std::string_view text(first, static_cast<std::size_t>(last - first));
    FixedDigits digits;
    const auto point = text.find('.');
    digits.integer = text.substr(0, point);
    if (point != std::string_view::npos) {
        digits.fraction = text.substr(point + 1);
    }
    const auto firstNonZero = digits.integer.find_first_not_of('0');
    digits.integer.remove_prefix(firstNonZero == std::string_view::npos ? digits.integer.size()
                                                                        : firstNonZero);
    return digits;
}

} // namespace rtl::detail
