/*
 * Supplies SQL functions with Oracle behaviour as SQLite callbacks and installs them on a
 * connection. Arguments are read through small helpers that settle what counts as NULL, a number
 * or a date, and results go back through matching writers. A date travels as a count of days, with
 * the time of day as the fraction, and a subtype tells it from a plain number. Every callback is
 * registered inside Guarded, so helpers may throw on bad input. RegisterOracleFunctions must run
 * once for each connection, because SQLite keeps such functions per connection.
 */
#include "db/oraclefunctions.h"

#include "db/connectionstate.h"
#include "db/like.h"
#include "db/oracleformat.h"
#include "db/sqlvalue.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/strutils.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace db::detail {
namespace {

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

// The view points into memory held by the SQLite value, so it must not outlive the callback. The
// text is fetched before the byte count because fetching it may convert the value to UTF-8, and
// the count must describe that form. SQL NULL gives an empty view.
std::string_view Text(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
}

bool IsNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}
// Oracle holds the empty text to be NULL.
bool IsNullish(sqlite3_value* v) {
    return IsNull(v) || (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}
// Tests the stored type, not the content: the text '12' is not numeric here and has to go through
// ToNumber.
bool IsNumeric(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}
// SQLite passes a subtype from one function result to the next call but does not store it in
// tables, so a date read back from a column looks like a plain number here.
bool IsDate(sqlite3_value* v) {
    return sqlite3_value_subtype(v) == kDateSubtype;
}

void ResultText(sqlite3_context* c, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; callers pass locals and temporaries
    // that are gone when the callback returns.
    sqlite3_result_text64(c, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Reads a number from a value; text uses "." or the settings' decimal separator.
bool ToNumber(sqlite3_value* v, double& out) {
    if (IsNumeric(v)) {
        out = sqlite3_value_double(v);
        return true;
    }
    const std::string text = rtl::Trim(Text(v));
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // Accepted only if the whole text was consumed. "2,5" stops at the comma and goes on to the
    // parser that knows the settings' separator. After a failure the value left in out means
    // nothing.
    if (end != nullptr && *end == '\0')
        return true;
    return rtl::TryStrToFloat(text, out);
}

// Wraps a function body so that no C++ exception crosses the engine.
template <void (*Body)(sqlite3_context*, int, sqlite3_value**)>
void Guarded(sqlite3_context* c, int argc, sqlite3_value** argv) {
    try {
        Body(c, argc, argv);
    } catch (const std::exception& e) {
        // The exception's text becomes the error of the running statement; -1 tells SQLite to read
        // up to the terminating NUL.
        sqlite3_result_error(c, e.what(), -1);
    }
}

// Passes the chosen argument through unconverted, so a number stays a number. An empty text in the
// first place also yields the second argument.
void Nvl(sqlite3_context* c, int, sqlite3_value** a) {
    sqlite3_result_value(c, IsNullish(a[0]) ? a[1] : a[0]);
}

void Nvl2(sqlite3_context* c, int, sqlite3_value** a) {
    sqlite3_result_value(c, IsNullish(a[0]) ? a[2] : a[1]);
}

bool DecodeMatches(sqlite3_value* x, sqlite3_value* y) {
    // Two NULLs match here, unlike with the SQL "=" operator, so DECODE can have a branch for
    // NULL.
    if (IsNull(x) || IsNull(y))
        return IsNull(x) && IsNull(y);
    // One number is enough to compare both sides as numbers: 1 matches '1.0', while 'abc' cannot
    // be read and so matches no number.
    if (IsNumeric(x) || IsNumeric(y)) {
        double a = 0, b = 0;
        return ToNumber(x, a) && ToNumber(y, b) && a == b;
    }
    return Text(x) == Text(y);
}

void Decode(sqlite3_context* c, int argc, sqlite3_value** a) {
    if (argc < 3) {
        sqlite3_result_error(c, "ORA-00938: not enough arguments for function DECODE", -1);
        return;
    }
    int i = 1;
    // Walks the search/result pairs and stops at the first match. With 4 arguments the pair at 1
    // and 2 is tried, then i is 3 and a[3] is the default. With 5 the loop ends at i = 5, no
    // default is left and the result is NULL.
    for (; i + 1 < argc; i += 2) {
        if (DecodeMatches(a[0], a[i])) {
            sqlite3_result_value(c, a[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(c, a[i]);
    else
        sqlite3_result_null(c);
}

std::string DefaultDateText(double days) {
    const rtl::TDateTime dt(days);
    // The time is printed only when there is one, so a value at midnight shows as a bare date.
    const bool hasTime = rtl::TimeOf(dt).value != 0.0;
    return OracleDateToChar(dt, hasTime ? "DD/MM/YYYY HH24:MI:SS" : "DD/MM/YYYY");
}

std::string ValueText(sqlite3_value* v) {
    // SQLite would write the float 3.0 as "3.0" where Oracle shows "3", so floats get their own
    // formatting, as a date if they carry the subtype. Other types use SQLite's text.
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return IsDate(v) ? DefaultDateText(sqlite3_value_double(v))
                         : OracleNumberText(sqlite3_value_double(v));
    return std::string(Text(v));
}

double DateArgument(sqlite3_value* v);

void ToChar(sqlite3_context* c, int argc, sqlite3_value** a) {
    if (IsNull(a[0])) {
        sqlite3_result_null(c);
        return;
    }
    if (argc < 2 || IsNull(a[1])) {
        ResultText(c, ValueText(a[0]));
        return;
    }
    const auto model = Text(a[1]);
    double number = 0;
    if (ToNumber(a[0], number) || IsNumeric(a[0])) {
        // The number model is tried first. A date is a number too, so for 'DD/MM/YYYY' the
        // formatter returns nullopt and control falls through to the date models below.
        if (auto text = OracleNumberToChar(number, model)) {
            ResultText(c, *text);
            return;
        }
    }
    if (IsDateModel(model)) {
        ResultText(c, OracleDateToChar(rtl::TDateTime(DateArgument(a[0])), model));
        return;
    }
    sqlite3_result_error(c, "ORA-01481: invalid number format model", -1);
}

// A date given as a day count, or as a text in ISO or the short date format.
double DateArgument(sqlite3_value* v) {
    if (IsNumeric(v))
        return sqlite3_value_double(v);
    const std::string text = rtl::Trim(Text(v));
    // The first model that fits wins, ISO forms before day-first ones. A conversion error from one
    // model only means that the next is tried; the error below is raised after all four have
    // failed.
    for (const char* model :
         {"YYYY-MM-DD HH24:MI:SS", "YYYY-MM-DD", "DD/MM/YYYY HH24:MI:SS", "DD/MM/YYYY"}) {
        try {
            return OracleToDate(text, model).value;
        } catch (const rtl::EConvertError&) {
        }
    }
    throw rtl::EConvertError("ORA-01858: a non-numeric character was found where a numeric "
                             "was expected");
}

void ToDate(sqlite3_context* c, int argc, sqlite3_value** a) {
    if (IsNullish(a[0])) {
        sqlite3_result_null(c);
        return;
    }
    // A number is already a day count, so the model is ignored for it. Without a model the text
    // must fit one of the forms DateArgument knows.
    if (argc < 2 || IsNull(a[1]) || IsNumeric(a[0])) {
        ResultDate(c, DateArgument(a[0]));
        return;
    }
    ResultDate(c, OracleToDate(rtl::Trim(Text(a[0])), Text(a[1])).value);
}

void ResultNumber(sqlite3_context* c, double value) {
    // Whole results go back as integers, so 3.0 becomes 3. The limit is 2^53, below which a double
    // holds every whole number exactly; larger values, infinities and NaN take the double branch.
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0)
        sqlite3_result_int64(c, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(c, value);
}

void ToNumberFn(sqlite3_context* c, int, sqlite3_value** a) {
    if (IsNullish(a[0])) {
        sqlite3_result_null(c);
        return;
    }
    // Returned as it came, so a large integer does not lose digits by passing through a double.
    if (IsNumeric(a[0])) {
        sqlite3_result_value(c, a[0]);
        return;
    }
    double value = 0;
    if (!ToNumber(a[0], value)) {
        sqlite3_result_error(c, "ORA-01722: invalid number", -1);
        return;
    }
    ResultNumber(c, value);
}

// Cuts toward zero after shifting the decimal point. Negative digits clear places left of the
// point: 1234 with -2 is scaled to 12.34, cut to 12 and scaled back to 1200.
double TruncDigits(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    double scaled = value * scale;
    // Undoes binary rounding before the cut. 0.29 * 100 gives 28.999999999999996, which would be
    // cut to 28; it lies within the tolerance of 29, so the result is 0.29. The tolerance grows
    // with the size of the value.
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) < 1e-9 * std::max(1.0, std::fabs(scaled)))
        scaled = nearest;
    return std::trunc(scaled) / scale;
}

double TruncDate(double days, std::string_view model) {
    const rtl::TDateTime dt(days);
    const std::string m = rtl::UpperCase(rtl::Trim(model));
    if (m == "MM" || m == "MON" || m == "MONTH" || m == "RM") {
        const auto d = rtl::DecodeDate(dt);
        return rtl::EncodeDate(d.year, d.month, 1).value;
    }
    if (m == "YYYY" || m == "YEAR" || m == "YY" || m == "Y" || m == "RRRR" || m == "RR" ||
        m == "SYYYY" || m == "YYY") {
        return rtl::EncodeDate(rtl::DecodeDate(dt).year, 1, 1).value;
    }
    // The small addition guards against a full hour that comes out just under a whole number, such
    // as 9.9999999999, which floor would turn into the hour before. The minutes below need the
    // same.
    if (m == "HH" || m == "HH24" || m == "HH12")
        return std::floor(days * 24.0 + 1e-7) / 24.0;
    if (m == "MI")
        return std::floor(days * 1440.0 + 1e-7) / 1440.0;
    if (m == "DD" || m == "DDD" || m == "J")
        return std::floor(days);
    throw rtl::EConvertError("ORA-01899: bad precision specifier");
}

void Trunc(sqlite3_context* c, int argc, sqlite3_value** a) {
    if (IsNullish(a[0])) {
        sqlite3_result_null(c);
        return;
    }
    // A text as second argument selects date truncation even if the first has no date subtype, as
    // with a value read from a table. A number there means decimal places.
    const bool dateModel = argc > 1 && sqlite3_value_type(a[1]) == SQLITE_TEXT;
    if (dateModel || (IsDate(a[0]) && argc == 1)) {
        const double days = DateArgument(a[0]);
        ResultDate(c, dateModel ? TruncDate(days, Text(a[1])) : std::floor(days));
        return;
    }
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && argc == 1) {
        sqlite3_result_value(c, a[0]);
        return;
    }
    double value = 0;
    if (!ToNumber(a[0], value)) {
        sqlite3_result_error(c, "ORA-01722: invalid number", -1);
        return;
    }
    const int digits = argc > 1 && !IsNull(a[1]) ? sqlite3_value_int(a[1]) : 0;
    const double truncated = TruncDigits(value, digits);
    // With no decimal places kept the result is whole and may become an integer: TRUNC(12.7) gives
    // 12. With places kept it stays a double.
    if (digits <= 0)
        ResultNumber(c, truncated);
    else
        sqlite3_result_double(c, truncated);
}

void AddMonths(sqlite3_context* c, int, sqlite3_value** a) {
    if (IsNullish(a[0]) || IsNull(a[1])) {
        sqlite3_result_null(c);
        return;
    }
    const double days = DateArgument(a[0]);
    const rtl::TDateTime dt(days);
    const int months = sqlite3_value_int(a[1]);
    const auto d = rtl::DecodeDate(dt);
    // The time of day is set aside so that the month step works on the date alone, and is added
    // back at the end.
    const double time = days - std::floor(days);
    rtl::TDateTime moved = rtl::IncMonth(rtl::DateOf(dt), months);
    // The last day of a month moves to the last day of the target month.
    if (d.day == rtl::DaysInMonth(d.year, d.month)) {
        // For 28/02/2023 plus one month, the step lands on 28/03/2023 and this moves it to
        // 31/03/2023.
        const auto m = rtl::DecodeDate(moved);
        moved = rtl::EncodeDate(m.year, m.month, rtl::DaysInMonth(m.year, m.month));
    }
    ResultDate(c, std::floor(moved.value) + time);
}

void LastDay(sqlite3_context* c, int, sqlite3_value** a) {
    if (IsNullish(a[0])) {
        sqlite3_result_null(c);
        return;
    }
    const double days = DateArgument(a[0]);
    const auto d = rtl::DecodeDate(rtl::TDateTime(days));
    const double time = days - std::floor(days);
    // The time of day is kept: 15/02/2024 18:00 gives 29/02/2024 18:00.
    ResultDate(c, rtl::EncodeDate(d.year, d.month, rtl::DaysInMonth(d.year, d.month)).value + time);
}

// Byte offsets of the characters of a UTF-8 text.
std::vector<std::size_t> CharStarts(std::string_view s) {
    std::vector<std::size_t> starts;
    // Bytes of the form 10xxxxxx continue a character and are skipped. For "aéb" the starts are 0,
    // 1 and 3, so the index is the character number and the size is the character count.
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

void Instr(sqlite3_context* c, int argc, sqlite3_value** a) {
    for (int i = 0; i < argc; ++i)
        if (IsNullish(a[i])) {
            sqlite3_result_null(c);
            return;
        }
    const std::string s(Text(a[0]));
    const std::string sub(Text(a[1]));
    const int position = argc > 2 ? sqlite3_value_int(a[2]) : 1;
    const int occurrence = argc > 3 ? sqlite3_value_int(a[3]) : 1;
    // Character positions start at 1, so position 0 finds nothing.
    if (position == 0 || occurrence <= 0) {
        sqlite3_result_int(c, 0);
        return;
    }
    const auto starts = CharStarts(s);
    const auto count = static_cast<int>(starts.size());
    int found = 0;
    const int step = position > 0 ? 1 : -1;
    // A negative position counts from the end and searches backwards. For 'banana', 'an' and -1, k
    // starts at 5, matches at 3 and the result is 4. A start outside the text skips the loop and
    // gives 0.
    for (int k = position > 0 ? position - 1 : count + position; k >= 0 && k < count; k += step) {
        // Each start is tested on its own, so overlapping matches count: the second 'aa' in 'aaa'
        // is at 2.
        if (s.compare(starts[static_cast<std::size_t>(k)], sub.size(), sub) == 0 &&
            ++found == occurrence) {
            sqlite3_result_int(c, k + 1);
            return;
        }
    }
    sqlite3_result_int(c, 0);
}

void Pad(sqlite3_context* c, int argc, sqlite3_value** a, bool left) {
    // An empty pad text has to leave here, since the fill loop below would add nothing and never
    // end.
    if (IsNullish(a[0]) || IsNull(a[1]) || (argc > 2 && IsNullish(a[2]))) {
        sqlite3_result_null(c);
        return;
    }
    const auto width = sqlite3_value_int64(a[1]);
    if (width <= 0) {
        sqlite3_result_null(c);
        return;
    }
    const std::string s = ValueText(a[0]);
    const std::string pad = argc > 2 ? std::string(Text(a[2])) : std::string(" ");
    const auto length = static_cast<sqlite3_int64>(rtl::Utf8Length(s));
    // Text that is too long keeps its first characters for both LPAD and RPAD: 'abcdef' at width 3
    // gives 'abc'.
    if (length >= width) {
        ResultText(c, rtl::Utf8Mid(s, 0, static_cast<std::size_t>(width)));
        return;
    }
    const auto need = static_cast<std::size_t>(width - length);
    std::string fill;
    // Adds whole pads until there is enough, then cuts to size. LPAD('7', 4, 'ab') needs 3
    // characters, builds 'abab', cuts it to 'aba' and returns 'aba7'.
    while (rtl::Utf8Length(fill) < need)
        fill += pad;
    fill = rtl::Utf8Mid(fill, 0, need);
    ResultText(c, left ? fill + s : s + fill);
}

void Lpad(sqlite3_context* c, int argc, sqlite3_value** a) {
    Pad(c, argc, a, true);
}
void Rpad(sqlite3_context* c, int argc, sqlite3_value** a) {
    Pad(c, argc, a, false);
}

void Upper(sqlite3_context* c, int, sqlite3_value** a) {
    if (IsNull(a[0]))
        sqlite3_result_null(c);
    else
        ResultText(c, rtl::UpperCase(ValueText(a[0])));
}

void Lower(sqlite3_context* c, int, sqlite3_value** a) {
    if (IsNull(a[0]))
        sqlite3_result_null(c);
    else
        ResultText(c, rtl::LowerCase(ValueText(a[0])));
}

// Compares by value only when both are numbers; otherwise bytes decide, so 'Z' sorts before 'a'.
bool Less(sqlite3_value* x, sqlite3_value* y) {
    if (IsNumeric(x) && IsNumeric(y))
        return sqlite3_value_double(x) < sqlite3_value_double(y);
    return Text(x) < Text(y);
}

void Extreme(sqlite3_context* c, int argc, sqlite3_value** a, bool greatest) {
    if (argc == 0) {
        sqlite3_result_null(c);
        return;
    }
    sqlite3_value* best = a[0];
    // Starts at 0 so that the first argument gets the NULL check too; a single NULL makes the
    // whole result NULL. The comparison is strict, so the earliest of equal values is kept.
    for (int i = 0; i < argc; ++i) {
        if (IsNull(a[i])) {
            sqlite3_result_null(c);
            return;
        }
        if (greatest ? Less(best, a[i]) : Less(a[i], best))
            best = a[i];
    }
    sqlite3_result_value(c, best);
}

void Greatest(sqlite3_context* c, int argc, sqlite3_value** a) {
    Extreme(c, argc, a, true);
}
void Least(sqlite3_context* c, int argc, sqlite3_value** a) {
    Extreme(c, argc, a, false);
}

void Chr(sqlite3_context* c, int, sqlite3_value** a) {
    if (IsNull(a[0])) {
        sqlite3_result_null(c);
        return;
    }
    // The code is taken as a Unicode code point and written as UTF-8: 233 (0xE9) becomes the two
    // bytes C3 A9.
    const auto cp = static_cast<unsigned>(sqlite3_value_int64(a[0]));
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | ((cp >> 12) & 0x0F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    ResultText(c, s);
}

void Sysdate(sqlite3_context* c, int, sqlite3_value**) {
    ResultDate(c, rtl::Now().value);
}

void User(sqlite3_context* c, int, sqlite3_value**) {
    const auto* state = FindState(sqlite3_context_db_handle(c));
    ResultText(c, state ? state->user : std::string("QORDA"));
}

void Like(sqlite3_context* c, int argc, sqlite3_value** a) {
    if (IsNull(a[0]) || IsNull(a[1]) || (argc > 2 && IsNull(a[2]))) {
        sqlite3_result_null(c);
        return;
    }
    // SQLite evaluates "x LIKE y" as like(y, x), so the pattern comes first and the text second.
    const std::string pattern(Text(a[0]));
    const std::string text(Text(a[1]));
    std::optional<std::string_view> escape;
    // The optional view points into this string, which therefore has to live until the match is
    // done. Without a third argument escape stays empty and no character acts as an escape.
    const std::string escapeText = argc > 2 ? std::string(Text(a[2])) : std::string();
    if (argc > 2)
        escape = escapeText;
    sqlite3_result_int(c, LikeMatch(pattern, text, escape) ? 1 : 0);
}

void Concat(sqlite3_context* c, int argc, sqlite3_value** a) {
    std::string out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (IsNull(a[i]))
            continue;
        any = true;
        out += ValueText(a[i]);
    }
    // NULL parts are skipped, so 'a' || NULL gives 'a'; only a result with no characters at all
    // becomes NULL.
    if (!any || out.empty())
        sqlite3_result_null(c);
    else
        ResultText(c, out);
}

// One row per name and argument count; SQLite picks the row that fits the call, and -1 accepts any
// number of arguments.
struct Definition {
    const char* name;
    int argCount;
    Fn fn;
    bool deterministic = true;
};

} // namespace

void RegisterOracleFunctions(sqlite3* connection) {
    // INSTR has rows for three and four arguments only, so a call with two reaches SQLite's
    // built-in instr.
    static const Definition definitions[] = {
        {"NVL", 2, Guarded<Nvl>},
        {"NVL2", 3, Guarded<Nvl2>},
        {"DECODE", -1, Guarded<Decode>},
        {"TO_CHAR", 1, Guarded<ToChar>},
        {"TO_CHAR", 2, Guarded<ToChar>},
        {"TO_DATE", 1, Guarded<ToDate>},
        {"TO_DATE", 2, Guarded<ToDate>},
        {"TO_NUMBER", 1, Guarded<ToNumberFn>},
        {"TO_NUMBER", 2, Guarded<ToNumberFn>},
        {"TRUNC", 1, Guarded<Trunc>},
        {"TRUNC", 2, Guarded<Trunc>},
        {"ADD_MONTHS", 2, Guarded<AddMonths>},
        {"LAST_DAY", 1, Guarded<LastDay>},
        {"INSTR", 3, Guarded<Instr>},
        {"INSTR", 4, Guarded<Instr>},
        {"LPAD", 2, Guarded<Lpad>},
        {"LPAD", 3, Guarded<Lpad>},
        {"RPAD", 2, Guarded<Rpad>},
        {"RPAD", 3, Guarded<Rpad>},
        {"UPPER", 1, Guarded<Upper>},
        {"LOWER", 1, Guarded<Lower>},
        {"GREATEST", -1, Guarded<Greatest>},
        {"LEAST", -1, Guarded<Least>},
        {"CHR", 1, Guarded<Chr>},
        {"SYSDATE", 0, Guarded<Sysdate>, false},
        {"USER", 0, Guarded<User>, false},
        {"LIKE", 2, Guarded<Like>},
        {"LIKE", 3, Guarded<Like>},
        {"ORA_CONCAT", -1, Guarded<Concat>},
    };
    for (const auto& d : definitions) {
        // The flag lets SQLite reuse a result for equal arguments. SYSDATE and USER go without it
        // because they depend on the clock and the connection.
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(connection, d.name, d.argCount, flags, nullptr, d.fn, nullptr,
                                   nullptr, nullptr);
    }
}

} // namespace db::detail
