#include "db/columnname.h"

#include "db/sqllexer.h"

namespace db::detail {

std::string OracleColumnName(std::string_view engineName, std::string_view statement) {
    // A name the statement spells as a quoted identifier was quoted; nothing else was.
    const std::string quoted = "\"" + std::string(engineName) + "\"";
    if (statement.find(quoted) != std::string_view::npos)
        return std::string(engineName);
    return sql::AsciiUpper(engineName);
}

} // namespace db::detail
