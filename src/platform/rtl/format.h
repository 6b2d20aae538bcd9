#pragma once
// Number and date formatting and parsing under the process-wide format settings.
//
// FormatFloat mask language: "0" mandatory digit, "#" optional digit, "," (anywhere in the
// integer part) turns on grouping, "." places the decimal point, up to three sections separated
// by ";" for positive, negative and zero values, quoted literals ('...' or "...") copied as they
// are. Decimal digits round half away from zero on the value's decimal expansion; a decimal point
// with no digit printed after it is dropped. The separators printed are those of the settings.

#include "rtl/datetime.h"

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
};

// The process-wide settings ("." grouping, "," decimals, "dd/mm/yyyy" unless changed).
TFormatSettings& FormatSettings();

std::string FormatFloat(std::string_view mask, double value);
std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& fs);

// Shortest text that reads back as the same value ("2,5", "1234", "1E20"), decimal separator from
// the settings.
std::string FloatToStr(double value);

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
