#pragma once
// The registry behind packages.h, as the rewriter and the connection set-up see it.

#include "db/packages.h"

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace db::detail {

enum class PackageObjectKind { Function, Procedure, TableFunction };

struct PackageObject {
    std::string name;    // qualified, upper case: "QORDA.PKG_QORDA.GET_EMPRESA"
    std::string sqlName; // the engine function or module name: "QORDA__PKG_QORDA__GET_EMPRESA"
    PackageObjectKind kind = PackageObjectKind::Function;
    int argCount = 0;
    ScalarFunction function;
    Procedure procedure;
    TableFunction table;
    std::string tableSchema; // declaration of the table function's virtual table
};

// nullptr when no object has that name (any case).
const PackageObject* FindPackageObject(std::string_view qualifiedName);
// Grows with every registration; a connection compares it with what it installed.
std::size_t PackageGeneration();
// Installs the objects registered since `installedUpTo` and advances it.
void InstallPackages(sqlite3* connection, std::size_t& installedUpTo);

} // namespace db::detail
