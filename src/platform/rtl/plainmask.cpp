// The plain number mask: scanning it and writing a value under it.

#include "rtl/plainmask.h"
#include "rtl/digitpairs.h"

#include <algorithm>

namespace rtl::detail {

namespace {

// Writes `count` digits of `number` leftwards, ending just before `out`; returns the new start.
char* PutDigitsLeft(char* out, std::uint64_t number, int count) {
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(number % 100) * 2;
        number /= 100;
        out -= 2;
        out[0] = rtl::kDigitPairs[pair];
        out[1] = rtl::kDigitPairs[pair + 1];
    }
    if (count == 1) {
        *--out = static_cast<char>('0' + number % 10);
    }
    return out;
}

std::size_t MandatoryInteger(const SectionLayout& layout) {
    return layout.firstIntegerZero < 0
               ? 0
               : static_cast<std::size_t>(layout.integerPlaces - layout.firstIntegerZero);
}

std::string WritePlain(const SectionLayout& layout, const SectionDigits& digits, bool sign,
                       const TFormatSettings& fs) {
    const std::size_t count = digits.IntegerCount();
    const std::size_t size = (sign ? 1 : 0) + count +
                             (layout.grouping && count > 0 ? (count - 1) / 3 : 0) +
                             (digits.fraction.empty() ? 0 : 1 + digits.fraction.size());
    std::string text(size, '\0');
    char* out = text.data();
    if (sign) {
        *out++ = '-';
    }
    for (std::size_t i = 0; i < count; ++i) {
        *out++ = digits.IntegerDigit(i);
        const std::size_t right = count - 1 - i;
        if (layout.grouping && right > 0 && right % 3 == 0) {
            *out++ = fs.ThousandSeparator;
        }
    }
    if (!digits.fraction.empty()) {
        *out++ = fs.DecimalSeparator;
        digits.fraction.copy(out, digits.fraction.size());
    }
    return text;
}

// The number of decimal digits of n (1 for 0).
int DigitCount(std::uint64_t n) {
    int count = 1;
    for (; n >= 10; n /= 10) {
        ++count;
    }
    return count;
}

// WritePlain from the value rounded to a whole number of the last decimal place, written from the
// right into a small buffer; false when the digits would not fit it.
bool WritePlainScaled(const SectionLayout& layout, std::uint64_t scaled, bool sign,
                      const TFormatSettings& fs, std::string& text) {
    char buffer[96];
    const std::size_t mandatoryInteger = MandatoryInteger(layout);
    if (mandatoryInteger > 48) {
        return false;
    }
    char* out = buffer + sizeof buffer;
    // The decimals, less the optional zeros at their end.
    const int decimals = layout.decimalPlaces;
    std::uint64_t whole = scaled / PowerOf10(decimals);
    std::uint64_t fraction = scaled % PowerOf10(decimals);
    int kept = decimals;
    while (kept > layout.mandatoryDecimals && fraction % 10 == 0) {
        fraction /= 10;
        --kept;
    }
    out = PutDigitsLeft(out, fraction, kept);
    if (kept > 0) {
        *--out = fs.DecimalSeparator;
    }
    // The integer digits from the right, zeros up to the mandatory places, grouped by three.
    const auto count = static_cast<std::size_t>(
        std::max(whole == 0 ? 0 : DigitCount(whole), static_cast<int>(mandatoryInteger)));
    if (!layout.grouping) {
        out = PutDigitsLeft(out, whole, static_cast<int>(count));
    } else {
        std::size_t left = count;
        while (left > 3) {
            out = PutDigitsLeft(out, whole % 1000, 3);
            whole /= 1000;
            left -= 3;
            *--out = fs.ThousandSeparator;
        }
        out = PutDigitsLeft(out, whole, static_cast<int>(left));
    }
    if (sign) {
        *--out = '-';
    }
    text.assign(out, static_cast<std::size_t>(buffer + sizeof buffer - out));
    return true;
}

} // namespace

SectionDigits DigitsFor(double value, const SectionLayout& layout, DigitBuffer& buffer) {
    const FixedDigits fixed = RoundToDecimals(value, layout.decimalPlaces, buffer);
    SectionDigits digits;
    digits.zero =
        fixed.integer.empty() && fixed.fraction.find_first_not_of('0') == std::string_view::npos;
    const std::size_t mandatoryInteger = MandatoryInteger(layout);
    digits.integer = fixed.integer;
    if (digits.integer.size() < mandatoryInteger) {
        digits.integerPad = mandatoryInteger - digits.integer.size();
    }
    digits.fraction = fixed.fraction;
    while (static_cast<int>(digits.fraction.size()) > layout.mandatoryDecimals &&
           digits.fraction.back() == '0') {
        digits.fraction.remove_suffix(1);
    }
    return digits;
}

bool ScanPlainMask(std::string_view mask, SectionLayout& layout) {
    bool point = false;
    for (const char c : mask) {
        if (c == '0' || c == '#') {
            if (point) {
                ++layout.decimalPlaces;
                if (c == '0') {
                    layout.mandatoryDecimals = layout.decimalPlaces;
                }
            } else {
                if (c == '0' && layout.firstIntegerZero < 0) {
                    layout.firstIntegerZero = layout.integerPlaces;
                }
                ++layout.integerPlaces;
            }
        } else if (c == ',') {
            layout.grouping = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return layout.integerPlaces > 0;
}

std::string FormatPlain(const SectionLayout& layout, double value, const TFormatSettings& fs) {
    if (std::uint64_t scaled = 0; RoundToScaled(value, layout.decimalPlaces, scaled)) {
        if (std::string text;
            WritePlainScaled(layout, scaled, value < 0 && scaled != 0, fs, text)) {
            return text;
        }
    }
    DigitBuffer buffer;
    const SectionDigits digits = DigitsFor(value, layout, buffer);
    return WritePlain(layout, digits, value < 0 && !digits.zero, fs);
}

} // namespace rtl::detail
