#pragma once
// The registry behind packages.h, as the rewriter and the connection set-up see it.

#include "db/packagetypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Adds an object (its name as given; the upper-case and engine names are made here). An object
// of the same name replaces the earlier one for new lookups.
void AddPackageObject(PackageObject object);
// nullptr when no object has that name (any case).
const PackageObject* FindPackageObject(std::string_view qualifiedName);
// Grows with every registration; a connection compares it with what it installed.
std::size_t PackageGeneration();
// The objects registered since `installedUpTo`, which advances past them. They stay alive for
// the process: a replaced object is still what connections that installed it call.
std::vector<std::shared_ptr<const PackageObject>> PackageObjectsSince(std::size_t& installedUpTo);

} // namespace db::detail
