// The plain number mask: scanning it and writing a value under it.

#include "rtl/plainmask.h"
#include "rtl/digitpairs.h"

#include <algorithm>
#include <cstring>

namespace rtl::detail {

namespace {

// Writes `count` digits of `number` leftwards, ending just before `out`; returns the new start.
char* PutDigitsLeft(char* out, std::uint64_t number, int count) {
    // Peels two digits per step off the low end and copies them from the pair table, so an odd
    // `count` leaves one digit for the end. Exactly `count` digits come out: 7 with count 3 gives
    // "007", while 1234 with count 3 gives "234", the higher digits being dropped.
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

// Counts the places from the first "0" up to the point, so a "#" to the right of a "0" is
// mandatory too. "#,##0" has 4 places with the first zero at index 3, giving 1; "0###" gives 4.
std::size_t MandatoryInteger(const SectionLayout& layout) {
    return layout.firstIntegerZero < 0
               ? 0
               : static_cast<std::size_t>(layout.integerPlaces - layout.firstIntegerZero);
}

std::string WritePlain(const SectionLayout& layout, const SectionDigits& digits, bool sign,
                       const TFormatSettings& fs) {
    const std::size_t count = digits.IntegerCount();
    // The exact length is computed first because the loop below writes through a raw pointer; each
    // term must match what is written. Seven integer digits take (7 - 1) / 3 = 2 separators, six
    // take 1.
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
        // Digits still to come after this one; a separator follows when they form whole groups,
        // never after the last digit.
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

// Writes the digits of `group` (below 1000) leftwards ending just before `out`: `count` of
// them, the last ones, zeros in front when it is shorter. Stores one byte more before them.
char* PutGroupLeft(char* out, unsigned group, int count) {
    // The fixed four-byte copy always ends at `out`, whatever `count` is. With a count below 3 the
    // surplus bytes lie left of the returned start, where later writes replace them or they stay
    // outside the text. Four writable bytes before `out` are therefore required.
    std::memcpy(out - 4, rtl::kDigitTriples[group].data(), 4);
    return out - count;
}

int DigitCount(std::uint64_t below1000) {
    return below1000 < 10 ? 1 : below1000 < 100 ? 2 : 3;
}

// Writes the integer digits of `whole` (none for 0), then zeros up to `atLeast` digits, leftwards
// ending just before `out`, with `separator` between groups of three when `grouping`; returns the
// new start. Three digits per step.
char* PutIntegerLeft(char* out, std::uint64_t whole, std::size_t atLeast, bool grouping,
                     char separator) {
    std::size_t written = 0;
    // Stops below 1000 so that the leading group is written without padding: 1234567 gives 567,
    // then 234, and leaves 1 for the step after the loop.
    for (; whole >= 1000; whole /= 1000, written += 3) {
        out = PutGroupLeft(out, static_cast<unsigned>(whole % 1000), 3);
        if (grouping) {
            *--out = separator; // more digits follow: whole / 1000 is not 0
        }
    }
    if (whole != 0) {
        const int count = DigitCount(whole);
        out = PutGroupLeft(out, static_cast<unsigned>(whole), count);
        written += static_cast<std::size_t>(count);
    }
    // `written` counts digits and not separators, so the grouping carries on through the padding:
    // 12 with atLeast 4 becomes "012", then a separator, then "0", giving "0,012".
    for (; written < atLeast; ++written) {
        if (grouping && written != 0 && written % 3 == 0) {
            *--out = separator;
        }
        *--out = '0';
    }
    return out;
}

// scaled / 10^decimals, by a constant for the usual decimals (a multiplication, not a division).
std::uint64_t WholeUnits(std::uint64_t scaled, int decimals) {
    switch (decimals) {
    case 0:
        return scaled;
    case 1:
        return scaled / 10;
    case 2:
        return scaled / 100;
    case 3:
        return scaled / 1000;
    default:
        return scaled / PowerOf10(decimals);
    }
}

} // namespace

// Builds the text from right to left: decimals, point, integer part, sign. With 123450 under
// "#,##0.0#", whole is 1234 and fraction 50; one optional zero goes, leaving "1,234.5".
char* WritePlainScaledLeft(const SectionLayout& layout, std::uint64_t scaled, bool sign,
                           const TFormatSettings& fs, char* end) {
    const std::size_t mandatoryInteger = MandatoryInteger(layout);
    // 48 padded digits and their 15 separators take 63 of the 96 bytes of kPlainRoom; the rest is
    // left for the sign, the point and the decimals.
    if (mandatoryInteger > 48) {
        return nullptr;
    }
    char* out = end;
    // The decimals, less the optional zeros at their end.
    const int decimals = layout.decimalPlaces;
    const std::uint64_t whole = WholeUnits(scaled, decimals);
    std::uint64_t fraction = scaled - whole * PowerOf10(decimals);
    int kept = decimals;
    // `fraction` shrinks together with `kept`, so the remaining digits still line up. A zero
    // fraction with no mandatory decimals reaches kept 0, and the point is then left out as well.
    while (kept > layout.mandatoryDecimals && fraction % 10 == 0) {
        fraction /= 10;
        --kept;
    }
    if (kept > 0) {
        out = PutDigitsLeft(out, fraction, kept);
        *--out = fs.DecimalSeparator;
    }
    // A whole of 0 with no mandatory place writes nothing here, so one half under "#.0" prints as
    // ".5".
    out = PutIntegerLeft(out, whole, mandatoryInteger, layout.grouping, fs.ThousandSeparator);
    if (sign) {
        *--out = '-';
    }
    return out;
}

// The result holds views into `buffer`, so the buffer must stay alive and unchanged until the text
// is written.
SectionDigits DigitsFor(double value, const SectionLayout& layout, DigitBuffer& buffer) {
    const FixedDigits fixed = RoundToDecimals(value, layout.decimalPlaces, buffer);
    SectionDigits digits;
    // Decided on the rounded digits, so a small negative value that rounds away loses its minus in
    // FormatPlain.
    digits.zero =
        fixed.integer.empty() && fixed.fraction.find_first_not_of('0') == std::string_view::npos;
    const std::size_t mandatoryInteger = MandatoryInteger(layout);
    digits.integer = fixed.integer;
    if (digits.integer.size() < mandatoryInteger) {
        digits.integerPad = mandatoryInteger - digits.integer.size();
    }
    digits.fraction = fixed.fraction;
    // Drops the same optional zeros as WritePlainScaledLeft, which keeps the two routes in
    // agreement.
    while (static_cast<int>(digits.fraction.size()) > layout.mandatoryDecimals &&
           digits.fraction.back() == '0') {
        digits.fraction.remove_suffix(1);
    }
    return digits;
}

void AddDigitPlace(SectionLayout& layout, char c, bool afterPoint) {
    if (afterPoint) {
        ++layout.decimalPlaces;
        if (c == '0') {
            // Taken after the increment, so it is a count: ".0#0" ends at 3, making the "#"
            // between the zeros mandatory.
            layout.mandatoryDecimals = layout.decimalPlaces;
        }
        return;
    }
    // Taken before the increment, so it is an index: "##0" records 2. Later zeros leave it alone.
    if (c == '0' && layout.firstIntegerZero < 0) {
        layout.firstIntegerZero = layout.integerPlaces;
    }
    ++layout.integerPlaces;
}

// The counts add up on what `layout` already holds, so pass a fresh one; after a false return it
// may be partly filled. A comma turns grouping on wherever it stands.
bool ScanPlainMask(std::string_view mask, SectionLayout& layout) {
    bool point = false;
    for (const char c : mask) {
        if (c == '0' || c == '#') {
            AddDigitPlace(layout, c, point);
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

char* WritePlainLeft(const SectionLayout& layout, double value, const TFormatSettings& fs,
                     char* end) {
    // `scaled` is unsigned, so the sign travels separately: -0.004 at two decimals rounds to 0 and
    // gets no minus.
    if (std::uint64_t scaled = 0; RoundToScaled(value, layout.decimalPlaces, scaled)) {
        return WritePlainScaledLeft(layout, scaled, value < 0 && scaled != 0, fs, end);
    }
    return nullptr;
}

std::string FormatPlain(const SectionLayout& layout, double value, const TFormatSettings& fs) {
    char buffer[kPlainRoom];
    char* const end = buffer + sizeof buffer;
    // The text sits at the end of the buffer, from `start` to `end`, without a terminator, hence
    // the explicit length.
    if (const char* start = WritePlainLeft(layout, value, fs, end)) {
        return std::string(start, static_cast<std::size_t>(end - start));
    }
    DigitBuffer digitBuffer;
    const SectionDigits digits = DigitsFor(value, layout, digitBuffer);
    return WritePlain(layout, digits, value < 0 && !digits.zero, fs);
}

} // namespace rtl::detail
