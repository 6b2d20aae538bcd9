/*
 * Converts date and time between xs:dateTime text, separate parts and a day count. Both factories
 * fill a TXSDateTimeParts and pass it to the constructor, which refuses impossible values, so the
 * writers can rely on valid parts. The calendar work goes through a pair of inverse functions that
 * count days from 1970-01-01, and epochOffset shifts that count to the 1899-12-30 base of
 * TDateTime.
 */
#include "soaprt/xsdatetime.h"

#include "rtl/exceptions.h"

#include <cmath>
#include <cstdio>

namespace soaprt {

namespace {
// ClassInfo and StaticClassInfo both return this one object. The type registry looks types up by
// address, so a second copy would not be found.
constexpr TClassInfo dateTimeInfo{
    "TXSDateTime", "dateTime", "http://www.w3.org/2001/XMLSchema", nullptr, {}, false, false};

// Days between 1970-01-01 and the civil date (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end of a year. 2024-03-01 gives
    // era 5, yoe 24, doy 0 and doe 8766, hence 730485 + 8766 - 719468 = 19783.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 makes the division round down for negative years: -1 belongs to era -1, not
    // 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * m + 2) / 5, with March as month 0, is the number of days before that month: 0, 31, 61
    // and so on.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of doe before dividing by 365. For doe 8766 that is (8766 - 6) / 365
    // = 24, which leaves doy 0, the first of March.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// This is -25569: the TDateTime base lies that many days before 1970-01-01.
const long long epochOffset = DaysFromCivil(1899, 12, 30);

bool ValidParts(const TXSDateTimeParts& p) {
    // Month and day must be positive before the casts to unsigned below. The year limits keep the
    // written year at four digits.
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.year < 1 || p.year > 9999) {
        return false;
    }
    int y = 0, m = 0, d = 0;
    // The upper limit of the day is tested by a round trip: 2023-02-30 comes back as 2023-03-02
    // and so differs. This covers month lengths and leap years without a table.
    CivilFromDays(
        DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)), y, m,
        d);
    const bool dateOk = (y == p.year && m == p.month && d == p.day);
    const bool timeOk = p.hour >= 0 && p.hour < 24 && p.minute >= 0 && p.minute < 60 &&
                        p.second >= 0 && p.second < 60 && p.millisecond >= 0 &&
                        p.millisecond < 1000;
    const bool offsetOk = !p.offsetMinutes || std::abs(*p.offsetMinutes) <= 14 * 60;
    return dateOk && timeOk && offsetOk;
}

[[noreturn]] void Invalid(std::string_view text) {
    throw rtl::EConvertError("'" + std::string(text) + "' is not a valid date and time");
}

// Reads exactly `width` digits at `pos`.
int Digits(std::string_view text, std::size_t& pos, std::size_t width) {
    // The length is tested before any digit is read, and pos moves only once the whole field has
    // been accepted. Signs and spaces are refused.
    if (pos + width > text.size()) {
        Invalid(text);
    }
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') {
            Invalid(text);
        }
        value = value * 10 + (c - '0');
    }
    pos += width;
    return value;
}

void Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) {
        Invalid(text);
    }
    ++pos;
}
} // namespace

TXSDateTime::TXSDateTime(const TXSDateTimeParts& parts) : parts_(parts) {
    if (!ValidParts(parts)) {
        throw rtl::EConvertError("Invalid date and time");
    }
}

std::unique_ptr<TXSDateTime> TXSDateTime::FromXS(std::string_view text) {
    TXSDateTimeParts p;
    std::size_t pos = 0;
    p.year = Digits(text, pos, 4);
    Expect(text, pos, '-');
    p.month = Digits(text, pos, 2);
    Expect(text, pos, '-');
    p.day = Digits(text, pos, 2);
    Expect(text, pos, 'T');
    p.hour = Digits(text, pos, 2);
    Expect(text, pos, ':');
    p.minute = Digits(text, pos, 2);
    Expect(text, pos, ':');
    p.second = Digits(text, pos, 2);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int scale = 100;
        std::size_t fractionDigits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // The scale runs 100, 10, 1, then 0, so ".5" gives 500 and ".2509" gives 250: digits
            // past the third are read but cut off, not rounded.
            p.millisecond += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
            ++fractionDigits;
        }
        // A point must be followed by at least one digit.
        if (fractionDigits == 0) {
            Invalid(text);
        }
    }
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
        p.offsetMinutes = 0;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        const int hours = Digits(text, pos, 2);
        Expect(text, pos, ':');
        const int minutes = Digits(text, pos, 2);
        // The sign covers hours and minutes together: "-03:30" is -210. Text without an offset
        // leaves offsetMinutes empty, which is not the same as "Z".
        p.offsetMinutes = sign * (hours * 60 + minutes);
    }
    // Refuses leftover text. The parts are checked here as well as in the constructor so that the
    // error quotes the input.
    if (pos != text.size() || !ValidParts(p)) {
        Invalid(text);
    }
    return std::make_unique<TXSDateTime>(p);
}

std::unique_ptr<TXSDateTime> TXSDateTime::FromDateTime(rtl::TDateTime value) {
    // The fraction is a time of day counted forward even in a negative value: -1.25 is day -1 at
    // 06:00, that is 1899-12-29T06:00.
    const double days = std::trunc(value.value);
    long long ms = std::llround(std::fabs(value.value - days) * 86400000.0);
    long long dayCount = static_cast<long long>(days);
    if (ms >= 86400000LL) {
        ms -= 86400000LL;
        dayCount += value.value < 0 ? -1 : 1;
    }
    TXSDateTimeParts p;
    CivilFromDays(dayCount + epochOffset, p.year, p.month, p.day);
    // 37800250 ms splits into 10:30:00.250.
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.millisecond = static_cast<int>(ms % 1000);
    return std::make_unique<TXSDateTime>(p);
}

rtl::TDateTime TXSDateTime::AsDateTime() const {
    const auto days =
        static_cast<double>(DaysFromCivil(parts_.year, static_cast<unsigned>(parts_.month),
                                          static_cast<unsigned>(parts_.day)) -
                            epochOffset);
    const double time = (((parts_.hour * 60.0 + parts_.minute) * 60.0 + parts_.second) * 1000.0 +
                         parts_.millisecond) /
                        86400000.0;
    // Mirrors FromDateTime: before the base date the time is subtracted, so day -1 at 06:00 gives
    // -1.25.
    return rtl::TDateTime(days < 0 ? days - time : days + time);
}

std::string TXSDateTime::NativeToXS() const {
    char text[48];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts_.year,
                          parts_.month, parts_.day, parts_.hour, parts_.minute, parts_.second);
    std::string result(text, static_cast<std::size_t>(n));
    if (parts_.millisecond != 0) {
        // Padded to three digits, since 5 ms must read ".005" and not ".5".
        n = std::snprintf(text, sizeof text, ".%03d", parts_.millisecond);
        result.append(text, static_cast<std::size_t>(n));
    }
    if (parts_.offsetMinutes) {
        const int offset = *parts_.offsetMinutes;
        if (offset == 0) {
            result += 'Z';
        } else {
            // The sign is written separately, because / and % on a negative offset would give
            // negative parts. -210 becomes "-03:30".
            const int a = std::abs(offset);
            n = std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', a / 60,
                              a % 60);
            result.append(text, static_cast<std::size_t>(n));
        }
    }
    return result;
}

const TClassInfo& TXSDateTime::ClassInfo() const {
    return dateTimeInfo;
}

const TClassInfo& TXSDateTime::StaticClassInfo() {
    return dateTimeInfo;
}

} // namespace soaprt
