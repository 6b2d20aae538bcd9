#pragma once
// Number and date formatting and parsing under the process-wide format settings.
//
// FormatFloat mask language: "0" mandatory digit, "#" optional digit, "," (anywhere in the
// section) turns on grouping, "." places the decimal point, up to three sections separated
// by ";" for positive, negative and zero values, quoted literals ('...' or "...") copied as they
// are. Decimal digits round half away from zero on the value's decimal expansion; a decimal point
// with no digit printed after it is dropped. The separators printed are those of the settings.
// A value that rounds to zero prints as zero (the zero section, no minus sign). An empty mask, or a
// value with more than 18 integer digits, prints as FloatToStr does; NaN and infinities print as
// "NAN", "INF" and "-INF".

#include "rtl/datetime.h"

#include <array>
#include <string>
#include <string_view>

namespace rtl {

struct TFormatSettings {
    char ThousandSeparator = '.';
    char DecimalSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongDateFormat = "dddd, d 'de' mmmm 'de' yyyy";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                   "jul", "ago", "set", "out", "nov", "dez"};
    std::array<std::string, 12> LongMonthNames = {"janeiro",  "fevereiro", "março",    "abril",
                                                  "maio",     "junho",     "julho",    "agosto",
                                                  "setembro", "outubro",   "novembro", "dezembro"};
    std::array<std::string, 7> ShortDayNames = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    std::array<std::string, 7> LongDayNames = {"domingo",      "segunda-feira", "terça-feira",
                                               "quarta-feira", "quinta-feira",  "sexta-feira",
                                               "sábado"};
};

// The process-wide settings ("." grouping, "," decimals, "dd/mm/yyyy" unless changed).
TFormatSettings& FormatSettings();

std::string FormatFloat(std::string_view mask, double value);
std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& fs);

// The general format of the classic runtime: the value rounded to 15 significant digits, without
// trailing zeros, in fixed notation while it has at most 15 integer digits and is at least 1E-5,
// otherwise in scientific notation ("2,5", "1234", "0,3" for 0.1 + 0.2, "1E20", "1,5E-7").
// The decimal separator comes from the settings.
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings& fs);

// Date/time masks: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz, "/" and ":" print
// the settings' separators, am/pm, quoted literals. "m" right after "h"/"hh" means minutes.
std::string FormatDateTime(std::string_view format, TDateTime dt);
std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs);
std::string DateToStr(TDateTime dt);     // short date format
std::string TimeToStr(TDateTime dt);     // long time format
std::string DateTimeToStr(TDateTime dt); // date, and " " time when the time is not 00:00:00

// Parsing under the settings. StrToFloat raises EConvertError with the classic text
// "'abc' is not a valid floating point value".
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);
int StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);
int StrToIntDef(std::string_view text, int fallback);
bool TryStrToDate(std::string_view text, TDateTime& value);
bool TryStrToDateTime(std::string_view text, TDateTime& value);

} // namespace rtl
