#pragma once
// Oracle format models for TO_CHAR and TO_DATE.
// Numbers: 9 (digit, leading zeros blank), 0 (digit, leading zeros kept), G and "," (grouping),
// D and "." (decimal point), FM (no padding). Without FM the text is padded on the left to the
// model's width plus one place for the sign; a value too wide prints as '#'s.
// Dates: YYYY YYY YY Y RRRR RR MM DD HH24 HH12 HH MI SS AM PM, punctuation and "quoted text".

#include "rtl/datetime.h"

#include <optional>
#include <string>
#include <string_view>

namespace db {

// nullopt when the model is not a number model.
std::optional<std::string> OracleNumberToChar(double value, std::string_view model);
bool IsDateModel(std::string_view model);
std::string OracleDateToChar(rtl::TDateTime value, std::string_view model);
// Raises rtl::EConvertError when the text does not match the model.
rtl::TDateTime OracleToDate(std::string_view text, std::string_view model);
// Shortest text for a number as Oracle prints it without a model ("2.5", "3", "-0.25").
std::string OracleNumberText(double value);

} // namespace db
