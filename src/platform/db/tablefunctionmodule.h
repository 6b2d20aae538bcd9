#pragma once
// The engine module that serves a registered table function as an eponymous virtual table: its
// arguments are hidden columns, so "FROM fn(a, b)" passes a and b, and its rows come from the
// function each time the statement runs it.

#include "db/packagetypes.h"

#include <sqlite3.h>

#include <string>

namespace db::detail {

sqlite3_module& TableFunctionModule();
std::string TableFunctionSchema(const TableFunction& fn);

} // namespace db::detail
