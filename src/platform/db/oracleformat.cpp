/*
 * Formats numbers and dates by Oracle-style models and reads dates back from text. A number model
 * is parsed into digit slots, which are then filled from the rounded decimal digits; a model with
 * an unsupported character yields nothing instead of raising. Date models become a list of
 * elements that printing, reading and the model test all share, so the three agree on what a model
 * means. Text that does not fit a date model raises a conversion error.
 */
#include "db/oracleformat.h"

#include "db/sqllexer.h"
#include "rtl/decimaldigits.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace db {
namespace {

struct NumberModel {
    bool fillMode = false;
    std::string integerSlots; // '9', '0' or 'G' (grouping), left to right
    int fractionDigits = 0;
    std::string fractionSlots; // '9' or '0'
    bool hasDecimal = false;
    bool decimalIsLocal = false; // D prints the settings' separator, "." prints itself
    std::size_t width = 0;       // printed width of the model without FM
};

// Splits a model into integer and fraction slots. "FM990D00" gives fill mode, integer slots "990",
// two fraction digits and width 6, as the FM prefix is not counted. A second decimal mark, a
// grouping mark after the decimal one, or an unknown character rejects the whole model.
std::optional<NumberModel> ParseNumberModel(std::string_view model) {
    NumberModel m;
    std::size_t i = 0;
    if (model.size() >= 2 && sql::SameAscii(model.substr(0, 2), "FM")) {
        m.fillMode = true;
        i = 2;
    }
    for (; i < model.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(model[i])));
        if (c == '9' || c == '0') {
            if (m.hasDecimal)
                m.fractionSlots += c;
            else
                m.integerSlots += c;
        } else if ((c == 'G' || c == ',') && !m.hasDecimal) {
            // The two marks stay distinct: G prints the settings' separator, a comma prints
            // itself.
            m.integerSlots += c == 'G' ? 'G' : ',';
        } else if ((c == 'D' || c == '.') && !m.hasDecimal) {
            m.hasDecimal = true;
            m.decimalIsLocal = c == 'D';
            m.width += 1;
            continue;
        } else {
            return std::nullopt;
        }
        m.width += 1;
    }
    m.fractionDigits = static_cast<int>(m.fractionSlots.size());
    return m;
}

// Decimal digits of the finite |value| rounded half away from zero to `decimals` places, on its
// exact binary value: scaling and adding a half in floating point would carry 0.49999999999999994
// up to 1 and change integers beyond 2^52.
std::pair<std::string, std::string> Digits(double value, int decimals) {
    rtl::detail::DigitBuffer buffer;
    const auto digits = rtl::detail::RoundToDecimals(value, decimals, buffer);
    // An empty integer part becomes "0", the one spelling of zero that OracleNumberToChar tests
    // for.
    return {digits.integer.empty() ? std::string("0") : std::string(digits.integer),
            std::string(digits.fraction)};
}

} // namespace

// Fills the slots from the right: with "999G990D00", 1234.5 has four digits for six slots, so two
// blanks lead and the result is 1234.50 with the grouping separator after the 1. Unless FM is
// given, the result is one character wider than the model, the extra one being for the sign.
std::optional<std::string> OracleNumberToChar(double value, std::string_view text) {
    const auto parsed = ParseNumberModel(text);
    if (!parsed)
        return std::nullopt;
    const NumberModel& m = *parsed;
    if (!std::isfinite(value))
        return std::string(m.width + 1, '#'); // no digits to show: as a value too wide
    auto [intDigits, fracDigits] = Digits(value, m.fractionDigits);
    // The sign is decided on the rounded digits, so -0.004 with two decimals prints as zero
    // without a minus.
    const bool negative = value < 0 && (intDigits.find_first_not_of('0') != std::string::npos ||
                                        fracDigits.find_first_not_of('0') != std::string::npos);
    std::size_t digitSlots = 0, firstZero = std::string::npos;
    for (const char c : m.integerSlots)
        if (c == '9' || c == '0') {
            // The first '0' slot forces digits from there on, even where later slots are '9'. It
            // is counted in digit slots, leaving grouping marks out.
            if (c == '0' && firstZero == std::string::npos)
                firstZero = digitSlots;
            ++digitSlots;
        }
    // A zero integer part is dropped when decimals follow, so 0.5 prints as .50 under "9D00";
    // under "0D00" the '0' slot puts the zero back.
    if (intDigits == "0" && (m.fractionDigits > 0 || digitSlots == 0))
        intDigits.clear();
    if (intDigits.empty() && digitSlots > 0 && m.fractionDigits == 0)
        intDigits = "0";
    // Too many integer digits fill the field with '#' rather than cut the number: 1000 under "999"
    // gives "####".
    if (intDigits.size() > digitSlots)
        return std::string(m.width + 1, '#');

    const auto& fs = rtl::FormatSettings();
    std::string body;
    bool started = false;
    std::size_t slot = 0;
    // Slots to the left of the number's first digit.
    const std::size_t lead = digitSlots - intDigits.size();
    for (const char c : m.integerSlots) {
        if (c == 'G' || c == ',') {
            // Before the first digit a grouping mark is a blank, which keeps the width: 12 under
            // "9G999" has no stray separator.
            body += started ? (c == 'G' ? fs.ThousandSeparator : ',') : ' ';
            continue;
        }
        if (slot >= lead) {
            body += intDigits[slot - lead];
            started = true;
        } else if (firstZero != std::string::npos && slot >= firstZero) {
            body += '0';
            started = true;
        } else {
            body += ' ';
        }
        ++slot;
    }
    if (m.hasDecimal) {
        body += m.decimalIsLocal ? fs.DecimalSeparator : '.';
        std::string fraction = fracDigits;
        if (m.fillMode) {
            // Fill mode drops the trailing zeros that only '9' places asked for.
            std::size_t keep = fraction.size();
            // "FM990D09" turns 2.00 into 2.0: the last zero sits on a '9' and goes, the one before
            // it sits on a '0' and stops the loop.
            while (keep > 0 && fraction[keep - 1] == '0' && m.fractionSlots[keep - 1] == '9')
                --keep;
            fraction.resize(keep);
        }
        body += fraction;
    }
    const auto firstInk = body.find_first_not_of(' ');
    // A positive number keeps a blank in the sign's place so that columns line up with negative
    // ones; fill mode leaves it out.
    const std::string sign = negative ? "-" : (m.fillMode ? "" : " ");
    if (m.fillMode)
        return sign + (firstInk == std::string::npos ? std::string() : body.substr(firstInk));
    if (firstInk == std::string::npos)
        return std::string(body.size(), ' ') + sign;
    // The sign goes directly before the first printed character, after the padding, not at the
    // left edge.
    return body.substr(0, firstInk) + sign + body.substr(firstInk);
}

// The shortest plain text that reads back as the same number.
std::string OracleNumberText(double value) {
    // Below 1e15 a double holds whole numbers exactly, so they print in full and without an
    // exponent.
    if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::floor(value)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    char buffer[64];
    // Tries growing precision until the text parses back to the same value: 0.1 stops at one
    // digit, while 0.1 + 0.2 needs all 17. Seventeen significant digits are enough for any finite
    // double.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    return buffer;
}

namespace {

enum class DatePart {
    Year4,
    Year3,
    Year2,
    Year1,
    Month,
    Day,
    Hour24,
    Hour12,
    Minute,
    Second,
    Meridian,
    Literal
};

// The literal is filled only for Literal parts.
struct DateElement {
    DatePart part;
    std::string literal;
};

// Cuts a model into elements, ignoring case: "DD/MM/YYYY" gives day, "/", month, "/", year.
// Nothing is rejected here; what is not a known name becomes literal text.
std::vector<DateElement> ParseDateModel(std::string_view model) {
    // The first match wins, so a longer name must precede its own prefixes: with "YY" ahead of
    // "YYYY", a four-digit year would be read as two two-digit ones.
    static constexpr std::pair<std::string_view, DatePart> names[] = {
        {"YYYY", DatePart::Year4},  {"RRRR", DatePart::Year4},  {"HH24", DatePart::Hour24},
        {"HH12", DatePart::Hour12}, {"YYY", DatePart::Year3},   {"YY", DatePart::Year2},
        {"RR", DatePart::Year2},    {"MM", DatePart::Month},    {"DD", DatePart::Day},
        {"HH", DatePart::Hour12},   {"MI", DatePart::Minute},   {"SS", DatePart::Second},
        {"AM", DatePart::Meridian}, {"PM", DatePart::Meridian}, {"Y", DatePart::Year1}};
    std::vector<DateElement> elements;
    std::size_t i = 0;
    // Skipped up front, as "FMMM" would otherwise read as a literal F, the month and a literal M.
    if (model.size() >= 2 && sql::SameAscii(model.substr(0, 2), "FM"))
        i = 2;
    while (i < model.size()) {
        if (model[i] == '"') {
            const auto close = model.find('"', i + 1);
            // An unclosed quote runs to the end of the model.
            const auto end = close == std::string_view::npos ? model.size() : close;
            elements.push_back({DatePart::Literal, std::string(model.substr(i + 1, end - i - 1))});
            i = end + 1;
            continue;
        }
        bool matched = false;
        for (const auto& [name, part] : names) {
            if (model.size() - i >= name.size() &&
                sql::SameAscii(model.substr(i, name.size()), name)) {
                elements.push_back({part, {}});
                i += name.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            elements.push_back({DatePart::Literal, std::string(1, model[i++])});
    }
    return elements;
}

std::string Pad(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

[[noreturn]] void Mismatch() {
    throw rtl::EConvertError("ORA-01861: literal does not match format string");
}

} // namespace

// Tells a date model from any other by looking for at least one date part; "999" yields literals
// alone and is not one.
bool IsDateModel(std::string_view model) {
    for (const auto& e : ParseDateModel(model))
        if (e.part != DatePart::Literal)
            return true;
    return false;
}

std::string OracleDateToChar(rtl::TDateTime value, std::string_view model) {
    const auto d = rtl::DecodeDate(value);
    const auto t = rtl::DecodeTime(value);
    std::string out;
    for (const auto& e : ParseDateModel(model)) {
        switch (e.part) {
        case DatePart::Year4:
            out += Pad(d.year, 4);
            break;
        case DatePart::Year3:
            out += Pad(d.year % 1000, 3);
            break;
        case DatePart::Year2:
            out += Pad(d.year % 100, 2);
            break;
        case DatePart::Year1:
            out += Pad(d.year % 10, 1);
            break;
        case DatePart::Month:
            out += Pad(d.month, 2);
            break;
        case DatePart::Day:
            out += Pad(d.day, 2);
            break;
        case DatePart::Hour24:
            out += Pad(t.hour, 2);
            break;
        case DatePart::Hour12:
            // Hours 0 and 12 both print as 12, and 13 prints as 01.
            out += Pad(t.hour % 12 == 0 ? 12 : t.hour % 12, 2);
            break;
        case DatePart::Minute:
            out += Pad(t.minute, 2);
            break;
        case DatePart::Second:
            out += Pad(t.second, 2);
            break;
        case DatePart::Meridian:
            // The hour decides, not the model's spelling: "AM" in the model prints PM at 15:00.
            out += t.hour < 12 ? "AM" : "PM";
            break;
        case DatePart::Literal:
            out += e.literal;
            break;
        }
    }
    return out;
}

// Walks the model's elements and the text together, collecting the parts first and checking and
// combining them once the whole text is read.
rtl::TDateTime OracleToDate(std::string_view text, std::string_view model) {
    const auto today = rtl::DecodeDate(rtl::Date());
    // Parts the model does not name default to the current year and month, the first day and
    // midnight, so "15:30" under "HH24:MI" falls on the first of this month.
    int year = today.year, month = today.month, day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, meridian = false;
    std::size_t pos = 0;
    // Skips blanks, then takes one to maxDigits digits. The upper limit lets "01022024" split
    // under "DDMMYYYY", while "1/2/2024" passes under "DD/MM/YYYY" too. At most four digits are
    // asked for, so the value cannot overflow.
    auto number = [&](std::size_t maxDigits) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        std::size_t n = 0;
        int value = 0;
        while (pos < text.size() && n < maxDigits &&
               std::isdigit(static_cast<unsigned char>(text[pos]))) {
            value = value * 10 + (text[pos++] - '0');
            ++n;
        }
        if (n == 0)
            Mismatch();
        return value;
    };
    for (const auto& e : ParseDateModel(model)) {
        switch (e.part) {
        case DatePart::Year4:
            year = number(4);
            break;
        case DatePart::Year3:
            year = 2000 + number(3);
            break;
        case DatePart::Year2: {
            const int yy = number(2);
            // The century turns at 50: 49 gives 2049, 50 gives 1950.
            year = yy < 50 ? 2000 + yy : 1900 + yy;
            break;
        }
        case DatePart::Year1:
            year = 2020 + number(1);
            break;
        case DatePart::Month:
            month = number(2);
            break;
        case DatePart::Day:
            day = number(2);
            break;
        case DatePart::Hour24:
            hour = number(2);
            break;
        case DatePart::Hour12:
            hour = number(2);
            break;
        case DatePart::Minute:
            minute = number(2);
            break;
        case DatePart::Second:
            second = number(2);
            break;
        case DatePart::Meridian:
            meridian = true;
            pm = pos + 1 < text.size() && (text[pos] == 'P' || text[pos] == 'p');
            pos += 2;
            break;
        case DatePart::Literal:
            // Oracle lets any punctuation stand for any other.
            if (pos < text.size() && !std::isalnum(static_cast<unsigned char>(text[pos])))
                ++pos;
            else if (pos < text.size())
                Mismatch();
            // Text that has already ended satisfies a literal, but a number element after it still
            // raises.
            break;
        }
    }
    // Trailing blanks are allowed; anything else left over is a mismatch.
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos < text.size())
        Mismatch();
    // Applied after the loop because the marker may come before the hour in the model. 12 AM
    // becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    if (meridian)
        hour = hour % 12 + (pm ? 12 : 0);
    // The day can only be judged with its month and year known: 29 February passes in leap years
    // alone.
    if (!rtl::IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59)
        throw rtl::EConvertError("ORA-01847: day of month must be between 1 and last day of month");
    const double days = rtl::EncodeDate(year, month, day).value;
    const double time = rtl::EncodeTime(hour, minute, second).value;
    // Before day zero the fraction still counts the time forward from midnight but is read by its
    // size, so 06:00 on day -2 is -2.25, not -1.75.
    return rtl::TDateTime(days >= 0 ? days + time : days - time);
}

} // namespace db
