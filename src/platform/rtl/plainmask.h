#pragma once
// The common number mask, one section of digit places with grouping commas and at most one decimal
// point ("###,###,##0.00"): its layout and its writers. Internal to rtl; FormatFloat and FloatMask
// share it so that both print the same bytes.

#include "rtl/decimaldigits.h"
#include "rtl/format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl::detail {

// What a section asks for: its digit places and whether it groups thousands.
struct SectionLayout {
    int integerPlaces = 0;     // "0" and "#" before the decimal point
    int firstIntegerZero = -1; // index of the first "0" among them; -1 when none
    int decimalPlaces = 0;     // "0" and "#" after the decimal point
    int mandatoryDecimals = 0; // up to and including the last "0" after the point
    bool grouping = false;
};

// The digits a section prints: the integer digits padded with zeros in front to the mandatory
// places, and the decimals without the optional trailing zeros. The digits live in the buffer.
struct SectionDigits {
    std::size_t integerPad = 0; // zeros before `integer`
    std::string_view integer;
    std::string_view fraction;
    bool zero = true;

    std::size_t IntegerCount() const { return integerPad + integer.size(); }
    char IntegerDigit(std::size_t i) const {
        return i < integerPad ? '0' : integer[i - integerPad];
    }
};

SectionDigits DigitsFor(double value, const SectionLayout& layout, DigitBuffer& buffer);

// Counts one digit place ('0' or '#') of a section into its layout, before or after the point.
void AddDigitPlace(SectionLayout& layout, char c, bool afterPoint);

// Whether the mask is plain (digit places, commas and one point, at least one integer place),
// with its layout filled in.
bool ScanPlainMask(std::string_view mask, SectionLayout& layout);

// The value under a plain mask, when it is finite and below the general-format limit: from the
// value rounded to whole units of the last decimal place when that fits 64 bits, else from its
// exact decimal digits. A value that rounds to zero prints as zero, without the sign.
std::string FormatPlain(const SectionLayout& layout, double value, const TFormatSettings& fs);
// Room WritePlainLeft may need before its end.
inline constexpr std::size_t kPlainRoom = 96;

// The same, written leftwards ending just before `end` (room: kPlainRoom bytes), for values that
// round to a whole number of the last decimal place within 64 bits (the usual amounts); returns
// the start, or nullptr when the value or the mask needs the general route (FormatPlain).
char* WritePlainLeft(const SectionLayout& layout, double value, const TFormatSettings& fs,
                     char* end);

// WritePlainLeft from the value already rounded: `scaled` whole units of the last decimal place,
// `sign` when a minus goes in front; nullptr when the mask asks for more integer places than the
// room holds.
char* WritePlainScaledLeft(const SectionLayout& layout, std::uint64_t scaled, bool sign,
                           const TFormatSettings& fs, char* end);

} // namespace rtl::detail
