#pragma once
// The Oracle functions the engine lacks or runs differently: NVL, NVL2, DECODE, TO_CHAR,
// TO_DATE, TO_NUMBER, TRUNC, ADD_MONTHS, LAST_DAY, INSTR, LPAD, RPAD, UPPER, LOWER, GREATEST,
// LEAST, CHR, SYSDATE, USER, the case-sensitive like() and ORA_CONCAT for "||".

#include <sqlite3.h>

namespace db::detail {

void RegisterOracleFunctions(sqlite3* connection);

} // namespace db::detail
