/*
 * Turns each kind of package callable into a PackageObject and hands it to the registry. The kind
 * records which of the three callables is set; the other two stay empty.
 */
#include "db/packages.h"

#include "db/connection.h"
#include "db/packageregistry.h"
#include "db/tablefunctionmodule.h"

namespace db {

void AddPackageFunction(const std::string& qualifiedName, int argCount, ScalarFunction fn) {
    detail::PackageObject object;
    object.name = qualifiedName;
    object.kind = detail::PackageObjectKind::Function;
    object.argCount = argCount;
    object.function = std::move(fn);
    detail::AddPackageObject(std::move(object));
}

void AddPackageProcedure(const std::string& qualifiedName, int argCount, Procedure fn) {
    detail::PackageObject object;
    object.name = qualifiedName;
    object.kind = detail::PackageObjectKind::Procedure;
    object.argCount = argCount;
    object.procedure = std::move(fn);
    detail::AddPackageObject(std::move(object));
}

void AddPackageTableFunction(const std::string& qualifiedName, TableFunction fn) {
    detail::PackageObject object;
    object.name = qualifiedName;
    object.kind = detail::PackageObjectKind::TableFunction;
    object.argCount = fn.argCount;
    // The schema and the argument count are taken from fn before the next line moves it into the
    // object; afterwards its columns could be gone.
    object.tableSchema = detail::TableFunctionSchema(fn);
    object.table = std::move(fn);
    detail::AddPackageObject(std::move(object));
}

rtl::Variant& ConnectionValue(Connection& connection, const std::string& key) {
    return connection.SessionValue(key);
}

} // namespace db
