#pragma once
// Packages: the package functions, procedures and table functions that statements call by
// their Oracle names ("QORDA.PKG_QORDA.GET_EMPRESA", "QORDA.SET_NLS_PARAMETERS",
// "QORDA_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL"). Objects are added to one process-wide
// registry (usually by a registrar object at library load) and installed on every connection
// the data-access layer opens or binds. Names are matched without regard to case.

#include "db/packagetypes.h"

#include <string>

namespace db {

void AddPackageFunction(const std::string& qualifiedName, int argCount, ScalarFunction fn);
void AddPackageProcedure(const std::string& qualifiedName, int argCount, Procedure fn);
void AddPackageTableFunction(const std::string& qualifiedName, TableFunction fn);

// Per-connection values (package state such as the session company). Released when the
// connection closes.
rtl::Variant& ConnectionValue(Connection& connection, const std::string& key);

} // namespace db
