#include "database/schema.h"

#include "rtl/exceptions.h"

#include <sqlite3.h>

#include <string>

namespace qordadb {

namespace {

void Exec(sqlite3* connection, const char* sql, const std::string& context) {
    char* error = nullptr;
    if (sqlite3_exec(connection, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = context + ": " + (error ? error : sqlite3_errmsg(connection));
        sqlite3_free(error);
        throw rtl::Exception(message);
    }
}

} // namespace

void CreateSchema(sqlite3* connection) {
    Exec(connection, "SAVEPOINT create_schema", "schema");
    try {
        for (const SchemaScript& script : SchemaScripts())
            Exec(connection, script.sql, std::string("schema script ") + script.name);
    } catch (...) {
        sqlite3_exec(connection, "ROLLBACK TO create_schema; RELEASE create_schema", nullptr,
                     nullptr, nullptr);
        throw;
    }
    Exec(connection, "RELEASE create_schema", "schema");
}

} // namespace qordadb
