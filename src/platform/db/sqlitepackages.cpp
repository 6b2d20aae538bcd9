/*
 * Makes registered package objects callable from SQL on a SQLite handle. InstallPackages registers
 * each new object with its own address as the engine's user data; when a statement calls one,
 * CallFunction gets that address back, converts the arguments, runs the object and hands over its
 * result or error.
 */
#include "db/sqlitepackages.h"

#include "db/packageregistry.h"
#include "db/sqliteengine.h"
#include "db/sqlvalue.h"
#include "db/tablefunctionmodule.h"

#include <exception>
#include <vector>

namespace db::detail {
namespace {

std::vector<rtl::Variant> Arguments(int argc, sqlite3_value** argv) {
    std::vector<rtl::Variant> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i)
        args.push_back(ValueToVariant(argv[i]));
    return args;
}

// No exception may leave this function, because its caller is the engine's C code; each becomes an
// SQL error of the running statement.
void CallFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto* object = static_cast<const PackageObject*>(sqlite3_user_data(context));
    try {
        const auto args = Arguments(argc, argv);
        // View leaves the handle and its cached statements alone at the end, which matters because
        // a statement is running on it right now.
        SqliteConnection connection(sqlite3_context_db_handle(context),
                                    SqliteConnection::Hold::View);
        if (object->kind == PackageObjectKind::Procedure) {
            object->procedure(connection, args);
            sqlite3_result_null(context);
        } else {
            ResultVariant(context, object->function(connection, args));
        }
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(context, ("error in " + object->name).c_str(), -1);
    }
}

void InstallOne(sqlite3* connection, const PackageObject& object) {
    if (object.kind == PackageObjectKind::TableFunction) {
        // The engine keeps the object's address without owning it, so the object must outlive the
        // connection.
        sqlite3_create_module_v2(connection, object.sqlName.c_str(), &TableFunctionModule(),
                                 const_cast<PackageObject*>(&object), nullptr);
        return;
    }
    sqlite3_create_function_v2(connection, object.sqlName.c_str(), object.argCount, SQLITE_UTF8,
                               const_cast<PackageObject*>(&object), CallFunction, nullptr, nullptr,
                               nullptr);
}

} // namespace

void InstallPackages(sqlite3* connection, std::size_t& installedUpTo) {
    for (const auto& object : PackageObjectsSince(installedUpTo))
        InstallOne(connection, *object);
}

} // namespace db::detail
