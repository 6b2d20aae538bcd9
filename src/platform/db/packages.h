#pragma once
// Packages: the package functions, procedures and table functions that statements call by
// their Oracle names ("QORDA.PKG_QORDA.GET_EMPRESA", "QORDA.SET_NLS_PARAMETERS",
// "QORDA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL"). Objects are added to one process-wide
// registry (usually by a registrar object at library load) and installed on every connection
// the data-access layer opens or binds. Names are matched without regard to case.

#include "rtl/variant.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

struct sqlite3;

namespace db {

using Args = std::span<const rtl::Variant>;
using Row = std::vector<rtl::Variant>;

// A function usable in any expression. argCount -1 accepts any number of arguments.
using ScalarFunction = std::function<rtl::Variant(sqlite3* connection, Args args)>;
// A procedure callable as a statement of an anonymous BEGIN ... END; block.
using Procedure = std::function<void(sqlite3* connection, Args args)>;
// A function usable as TABLE(name(args)) in a FROM clause.
struct TableFunction {
    std::vector<std::string> columns;
    int argCount = 0;
    std::function<std::vector<Row>(sqlite3* connection, Args args)> rows;
};

void AddPackageFunction(const std::string& qualifiedName, int argCount, ScalarFunction fn);
void AddPackageProcedure(const std::string& qualifiedName, int argCount, Procedure fn);
void AddPackageTableFunction(const std::string& qualifiedName, TableFunction fn);

// Per-connection values (package state such as the session company). Released when the
// connection closes.
rtl::Variant& ConnectionValue(sqlite3* connection, const std::string& key);

} // namespace db
