// Reading numbers and dates typed under the format settings.

#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/strutils.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

namespace rtl {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [sign] digits [separator digits] [e|E [sign] digits], at least one mantissa digit. The thousand
// separator is not accepted, nor a "." when the decimal separator is another character.
bool ParseFloat(std::string_view text, char decimalSeparator, double& value) {
    const std::string trimmed = Trim(text);
    // The number is rebuilt in the one spelling std::from_chars reads, with "." as the point
    // whatever the settings say: "+1,5" under a "," separator becomes "1.5".
    std::string normal;
    std::size_t i = 0;
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) {
        // Only the minus is copied, because from_chars refuses a leading plus.
        if (trimmed[i] == '-') {
            normal += '-';
        }
        ++i;
    }
    // Digits on both sides of the separator count together, so "5," and ",5" pass while a
    // separator alone fails.
    int mantissaDigits = 0;
    bool point = false;
    for (; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (IsDigit(c)) {
            normal += c;
            ++mantissaDigits;
        } else if (c == decimalSeparator && !point) {
            normal += '.';
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < trimmed.size() && (trimmed[i] == 'e' || trimmed[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) {
            // Unlike the leading sign, a plus is kept here: from_chars accepts one in the
            // exponent.
            normal += trimmed[i++];
        }
        int exponentDigits = 0;
        for (; i < trimmed.size() && IsDigit(trimmed[i]); ++i) {
            normal += trimmed[i];
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    // Whatever stopped the loops above must be the end of the text; a second separator or a stray
    // letter ends here.
    if (i != trimmed.size()) {
        return false;
    }
    double parsed = 0.0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), parsed);
    // An exponent too large for a double, as in "1e999", comes back as an error code, so it is
    // refused rather than turned into infinity. The caller's value is written only after this
    // check.
    if (result.ec != std::errc{} || result.ptr != normal.data() + normal.size() ||
        !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

// Up to `maxDigits` decimal digits at text[pos]; false when there is none.
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, int& number, int& digits) {
    number = 0;
    digits = 0;
    while (pos < text.size() && IsDigit(text[pos]) && digits < maxDigits) {
        number = number * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    // A run of digits longer than maxDigits fails instead of being split: with a limit of 4,
    // "12345" stops after 1234 and the 5 that follows makes the result false. The small limits
    // passed by the callers also keep the sum from overflowing an int.
    return digits > 0 && (pos == text.size() || !IsDigit(text[pos]));
}

enum class DateOrder { DMY, MDY, YMD };

DateOrder OrderOf(std::string_view shortDateFormat) {
    // The first d, m or y in the format decides alone, in either case: "dd/mm/yyyy" gives DMY and
    // "yyyy-mm-dd" gives YMD. A format with none of these letters falls back to DMY.
    for (const char c : shortDateFormat) {
        switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'd':
            return DateOrder::DMY;
        case 'm':
            return DateOrder::MDY;
        case 'y':
            return DateOrder::YMD;
        default:
            break;
        }
    }
    return DateOrder::DMY;
}

// A year typed with one or two digits falls within the 50 years before and after the current one.
int ExpandYear(int year) {
    const int current = DecodeDate(Now()).year;
    // The window runs from start to start + 99. With 2024 as the current year, start is 1974 and
    // its century 1900: 74 gives 1974, while 73 gives 1973, which is before start and so moves to
    // 2073.
    const int start = current - 50;
    int full = start - start % 100 + year;
    if (full < start) {
        full += 100;
    }
    return full;
}

// "d/m/y", "d/m" (current year) under the settings' order and separator.
bool ParseDate(std::string_view text, const TFormatSettings& fs, TDateTime& value) {
    std::size_t pos = 0;
    std::vector<std::pair<int, int>> parts; // number, digits typed
    while (parts.size() < 3) {
        int number = 0;
        int digits = 0;
        if (!ReadNumber(text, pos, 4, number, digits)) {
            return false;
        }
        parts.emplace_back(number, digits);
        if (pos < text.size() && text[pos] == fs.DateSeparator) {
            ++pos;
        } else {
            break;
        }
    }
    if (pos != text.size() || parts.size() < 2) {
        return false;
    }
    const DateOrder order = OrderOf(fs.ShortDateFormat);
    // yearDigits starts at 4 so that the current year, filled in when only two numbers are typed,
    // is not expanded below.
    int year = 0, month = 0, day = 0, yearDigits = 4;
    if (parts.size() == 2) {
        year = DecodeDate(Now()).year;
        if (order == DateOrder::MDY) {
            month = parts[0].first;
            day = parts[1].first;
        } else {
            day = parts[0].first;
            month = parts[1].first;
        }
    } else if (order == DateOrder::DMY) {
        day = parts[0].first;
        month = parts[1].first;
        year = parts[2].first;
        yearDigits = parts[2].second;
    } else if (order == DateOrder::MDY) {
        month = parts[0].first;
        day = parts[1].first;
        year = parts[2].first;
        yearDigits = parts[2].second;
    } else {
        year = parts[0].first;
        yearDigits = parts[0].second;
        month = parts[1].first;
        day = parts[2].first;
    }
    // The digits typed decide, not the value: "24" is expanded, but "0024" stays the year 24.
    if (yearDigits <= 2) {
        year = ExpandYear(year);
    }
    // Nothing above checks the month or the day against a range; TryEncodeDate's answer decides
    // whether the date is accepted.
    return TryEncodeDate(year, month, day, value);
}

// "h:n", "h:n:s" or "h:n:s.zzz" under the settings' time separator.
bool ParseTime(std::string_view text, const TFormatSettings& fs, TDateTime& value) {
    std::size_t pos = 0;
    int fields[3] = {0, 0, 0};
    int count = 0;
    int digits = 0;
    while (count < 3) {
        if (!ReadNumber(text, pos, 2, fields[count], digits)) {
            return false;
        }
        ++count;
        if (pos < text.size() && text[pos] == fs.TimeSeparator) {
            ++pos;
        } else {
            break;
        }
    }
    int ms = 0;
    // A fraction is read only after the seconds, and "." is accepted even when the decimal
    // separator is another character.
    if (count == 3 && pos < text.size() && (text[pos] == '.' || text[pos] == fs.DecimalSeparator)) {
        ++pos;
        if (!ReadNumber(text, pos, 3, ms, digits)) {
            return false;
        }
        // The digits are a decimal fraction of a second, so missing places are filled with zeros:
        // ".5" becomes 500 ms and ".05" becomes 50 ms.
        for (; digits < 3; ++digits) {
            ms *= 10;
        }
    }
    // Only upper bounds are needed, since ReadNumber takes no sign. A lone number such as "12" is
    // not a time.
    if (pos != text.size() || count < 2 || fields[0] > 23 || fields[1] > 59 || fields[2] > 59) {
        return false;
    }
    value = EncodeTime(fields[0], fields[1], fields[2], ms);
    return true;
}

} // namespace

bool TryStrToFloat(std::string_view text, double& value) {
    return ParseFloat(text, FormatSettings().DecimalSeparator, value);
}

double StrToFloat(std::string_view text) {
    double value = 0.0;
    if (!TryStrToFloat(text, value)) {
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    }
    return value;
}

bool TryStrToInt(std::string_view text, int& value) {
    const std::string trimmed = Trim(text);
    // This view points into trimmed, which must stay alive and unchanged while the prefixes are
    // cut off.
    std::string_view digits = trimmed;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int base = 10;
    // Hexadecimal is written "$1F" or "0x1F", with the sign before the prefix: "-$10" is -16. A
    // bare "0x" stays decimal and fails at the x.
    if (!digits.empty() && digits.front() == '$') {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    // from_chars reads a minus of its own, so without this check "--5" would be negated twice and
    // pass as 5.
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') {
        return false;
    }
    long long magnitude = 0;
    const auto result =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size()) {
        return false;
    }
    // The sign is applied in long long, so "-2147483648" fits even though its magnitude exceeds
    // INT_MAX. Hexadecimal gets no wraparound: "$FFFFFFFF" is 4294967295 and is refused.
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT_MIN || signedValue > INT_MAX) {
        return false;
    }
    value = static_cast<int>(signedValue);
    return true;
}

int StrToInt(std::string_view text) {
    int value = 0;
    if (!TryStrToInt(text, value)) {
        // The message quotes the text as it was given, before trimming.
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    }
    return value;
}

int StrToIntDef(std::string_view text, int fallback) {
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

bool TryStrToDate(std::string_view text, TDateTime& value) {
    return ParseDate(Trim(text), FormatSettings(), value);
}

bool TryStrToDateTime(std::string_view text, TDateTime& value) {
    const std::string trimmed = Trim(text);
    const TFormatSettings& fs = FormatSettings();
    const auto space = trimmed.find(' ');
    TDateTime date;
    if (space == std::string::npos) {
        // Without a space the text may be either kind; a date is tried first, and a time only when
        // that fails.
        if (ParseDate(trimmed, fs, date)) {
            value = date;
            return true;
        }
        return ParseTime(trimmed, fs, value);
    }
    TDateTime time;
    // The first space is the split, and trimming the rest allows several spaces before the time.
    if (!ParseDate(std::string_view(trimmed).substr(0, space), fs, date) ||
        !ParseTime(Trim(std::string_view(trimmed).substr(space + 1)), fs, time)) {
        return false;
    }
    // For a date below zero the time of day still counts away from zero, so it is subtracted: date
    // -2 with time 0.25 gives -2.25, where adding would give -1.75, a value whose whole part is
    // another day.
    value = TDateTime(date.value < 0 ? date.value - time.value : date.value + time.value);
    return true;
}

} // namespace rtl
