// FormatDateTime: the classic date/time mask language.

#include "rtl/format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace rtl {

namespace {

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// `prefix` is lower-case ASCII.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix) {
    // `pos` must not lie past the end of `text`, or the unsigned subtraction wraps round; the
    // callers pass the index of a character they are reading.
    if (text.size() - pos < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The value in decimal, zero-padded in front to `width` digits ("%0*d").
std::string Number(int value, int width) {
    // The digit loop below works on an unsigned value, so a negative one is left to snprintf,
    // where the width also counts the minus sign.
    if (value < 0) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
        return buffer;
    }
    char digits[12];
    char* const end = digits + sizeof digits;
    char* at = end;
    auto rest = static_cast<unsigned>(value);
    // The body runs at least once, so 0 still gives one digit.
    do {
        *--at = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const auto count = static_cast<std::size_t>(end - at);
    const auto wanted = static_cast<std::size_t>(std::max(width, 0));
    // Pads but never cuts: 7 with width 2 gives "07", while 2024 with width 2 stays "2024".
    std::string text(wanted > count ? wanted - count : 0, '0');
    text.append(at, count);
    return text;
}

// True when the mask asks for a 12-hour clock (am/pm, a/p or ampm outside quotes).
bool UsesTwelveHours(std::string_view format) {
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote != 0) {
            // Only the same kind of quote closes a literal; the other kind inside it is plain
            // text.
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (StartsWithNoCase(format, i, "am/pm") || StartsWithNoCase(format, i, "a/p") ||
                   StartsWithNoCase(format, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// Expands one date/time mask for one instant. The constructor splits the instant into its parts
// once; Append then walks the mask, taking each run of a repeated letter as one token and adding
// its text to `out_`. Tokens that stand for a whole format of the settings go through Nested back
// into Append, which writes to the same `out_`. The settings are held by reference and must
// outlive the writer.
class DateTimeWriter {
public:
    DateTimeWriter(TDateTime dt, const TFormatSettings& fs)
        : fs_(fs), date_(DecodeDate(dt)), time_(DecodeTime(dt)), weekDay_(DayOfWeek(dt)) {}

    std::string Write(std::string_view format) {
        Append(format, 0);
        // Moves the result out, so a writer serves a single call.
        return std::move(out_);
    }

private:
    // Nested formats ("ddddd", "c", "t") expand one level deep, as in the classic runtime.
    void Append(std::string_view format, int level) {
        // Decided for each format by itself: an am/pm in the outer mask does not turn a nested
        // time format to 12 hours, nor the other way round.
        const bool twelveHours = UsesTwelveHours(format);
        char lastToken = 0;
        std::size_t i = 0;
        while (i < format.size()) {
            const char c = format[i];
            std::size_t count = 1;
            // The run ignores case, so "Dd" counts as two. Tokens that use fewer characters lower
            // `count`, and the rest of the run is read again as a new token.
            while (i + count < format.size() && Upper(format[i + count]) == Upper(c)) {
                ++count;
            }
            char token = Upper(c);
            if (std::isalpha(static_cast<unsigned char>(c))) {
                // Only letters update `lastToken`, so the ":" in "hh:mm" does not hide the hour.
                // The minutes are remembered as N, which makes a later "mm" the month again.
                if (token == 'M' && lastToken == 'H') {
                    token = 'N';
                }
                lastToken = token;
            }
            switch (token) {
            case '"':
            case '\'': {
                // A literal without its closing quote runs to the end of the mask. This branch
                // moves `i` itself and skips the common step at the bottom of the loop.
                const auto end = format.find(c, i + 1);
                const std::size_t stop = end == std::string_view::npos ? format.size() : end;
                out_.append(format.substr(i + 1, stop - i - 1));
                i = stop == format.size() ? stop : stop + 1;
                continue;
            }
            case 'D':
                Day(count, level);
                break;
            case 'M':
                Month(count);
                break;
            case 'N':
                out_ += Number(time_.minute, count >= 2 ? 2 : 1);
                count = std::min<std::size_t>(count, 2);
                break;
            case 'Y':
                // One or two letters print the last two digits, so 2005 gives "05"; three or more
                // print four digits.
                out_ += count <= 2 ? Number(date_.year % 100, 2) : Number(date_.year, 4);
                break;
            case 'H': {
                int hour = time_.hour;
                if (twelveHours) {
                    // Hours 0 and 12 both print as 12, and 13 prints as 1.
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                }
                count = std::min<std::size_t>(count, 2);
                out_ += Number(hour, static_cast<int>(count));
                break;
            }
            case 'S':
                count = std::min<std::size_t>(count, 2);
                out_ += Number(time_.second, static_cast<int>(count));
                break;
            case 'Z':
                // 7 milliseconds print as "7" under "z" and as "007" under "zzz".
                count = count >= 3 ? 3 : 1;
                out_ += Number(time_.millisecond, count == 3 ? 3 : 1);
                break;
            case 'A':
                // The run covers just the letter "a", so AmPm looks at the mask from here and
                // reports how much of it was used.
                count = AmPm(format, i);
                break;
            case 'C':
                count = 1;
                Nested(fs_.ShortDateFormat, level);
                // Milliseconds count too: half a second past midnight still prints the time, and
                // only exact midnight gives the date alone.
                if (time_.hour != 0 || time_.minute != 0 || time_.second != 0 ||
                    time_.millisecond != 0) {
                    out_ += ' ';
                    Nested(fs_.LongTimeFormat, level);
                }
                break;
            case 'T':
                count = std::min<std::size_t>(count, 2);
                Nested(count == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level);
                break;
            case '/':
                count = 1;
                out_ += fs_.DateSeparator;
                break;
            case ':':
                count = 1;
                out_ += fs_.TimeSeparator;
                break;
            default:
                // Takes one character at a time, so "--" prints both dashes; `c` rather than
                // `token` keeps the mask's own case.
                count = 1;
                out_ += c;
                break;
            }
            i += count;
        }
    }

    void Nested(std::string_view format, int level) {
        // Stops the recursion: a short date format that itself contains "c" or "ddddd" would
        // otherwise expand without end. At the second level such a token adds nothing.
        if (level < 1) {
            Append(format, level + 1);
        }
    }

    void Day(std::size_t count, int level) {
        switch (count) {
        case 1:
        case 2:
            out_ += Number(date_.day, static_cast<int>(count));
            break;
        case 3:
            // `weekDay_` counts from 1, the name tables from 0; with the default names, day 1 is
            // Sunday.
            out_ += fs_.ShortDayNames[static_cast<std::size_t>(weekDay_ - 1)];
            break;
        case 4:
            out_ += fs_.LongDayNames[static_cast<std::size_t>(weekDay_ - 1)];
            break;
        case 5:
            Nested(fs_.ShortDateFormat, level);
            break;
        // Six or more letters, however many, print the long date once, since the whole run is
        // consumed.
        default:
            Nested(fs_.LongDateFormat, level);
            break;
        }
    }

    void Month(std::size_t count) {
        if (count <= 2) {
            out_ += Number(date_.month, static_cast<int>(count));
        } else if (count == 3) {
            out_ += fs_.ShortMonthNames[static_cast<std::size_t>(date_.month - 1)];
        } else {
            out_ += fs_.LongMonthNames[static_cast<std::size_t>(date_.month - 1)];
        }
    }

    // "am/pm" and "a/p" print the mask's own letters for the half of the day; "ampm" prints the
    // settings' texts; any other "a" is a literal. Returns the characters consumed.
    std::size_t AmPm(std::string_view format, std::size_t pos) {
        // Noon belongs to the second half of the day, midnight to the first.
        const bool pm = time_.hour >= 12;
        if (StartsWithNoCase(format, pos, "am/pm")) {
            // The second half starts three characters on, after "am/". Copying from the mask keeps
            // its case, so "AM/PM" prints "PM" in the afternoon.
            out_.append(format.substr(pm ? pos + 3 : pos, 2));
            return 5;
        }
        if (StartsWithNoCase(format, pos, "a/p")) {
            out_ += format[pm ? pos + 2 : pos];
            return 3;
        }
        if (StartsWithNoCase(format, pos, "ampm")) {
            out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
            return 4;
        }
        out_ += format[pos];
        return 1;
    }

    const TFormatSettings& fs_;
    const DateParts date_;
    const TimeParts time_;
    const int weekDay_;
    std::string out_;
};

} // namespace

std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs) {
    return DateTimeWriter(dt, fs).Write(format);
}

std::string FormatDateTime(std::string_view format, TDateTime dt) {
    return FormatDateTime(format, dt, FormatSettings());
}

std::string DateToStr(TDateTime dt) {
    return FormatDateTime(FormatSettings().ShortDateFormat, dt);
}

std::string TimeToStr(TDateTime dt) {
    return FormatDateTime(FormatSettings().LongTimeFormat, dt);
}

std::string DateTimeToStr(TDateTime dt) {
    // The "c" token expands at the outer level, which leaves the one nesting step its date and
    // time formats need.
    return FormatDateTime("c", dt);
}

} // namespace rtl
