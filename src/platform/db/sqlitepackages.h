#pragma once
// The package objects on a file connection: functions and procedures as engine functions, table
// functions as engine modules, each called with the connection the statement runs on.

#include <sqlite3.h>

#include <cstddef>

namespace db::detail {

// Installs the objects registered since `installedUpTo` and advances it.
void InstallPackages(sqlite3* connection, std::size_t& installedUpTo);

} // namespace db::detail
