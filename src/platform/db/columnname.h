#pragma once
// Oracle folds unquoted identifiers and column aliases to upper case ("select 1 abc from dual"
// has the column ABC); a quoted one keeps its spelling. Engines hand back the name as written
// (SQLite) or folded to lower case (PostgreSQL): this gives the name Oracle would.

#include <string>
#include <string_view>

namespace db::detail {

std::string OracleColumnName(std::string_view engineName, std::string_view statement);

} // namespace db::detail
