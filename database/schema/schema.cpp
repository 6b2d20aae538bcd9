/*
 * Runs the schema scripts in list order inside one savepoint on the caller's connection, and
 * reports a failing script by name.
 */
#include "database/schema.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "rtl/exceptions.h"

#include <string>

namespace qordadb {

namespace {

void Exec(db::Connection& connection, const char* sql, const std::string& context) {
    try {
        connection.Execute(sql);
    } catch (const db::EDatabaseError& e) {
        throw rtl::Exception(context + ": " + e.EngineMessage());
    }
}

} // namespace

void CreateSchema(db::Connection& connection) {
    try {
        connection.InSavepoint("create_schema", [&connection] {
            for (const SchemaScript& script : SchemaScripts())
                Exec(connection, script.sql, std::string("schema script ") + script.name);
        });
    } catch (const db::EDatabaseError& e) {
        // Exec has already turned a script's failure into rtl::Exception, so this handler serves
        // database errors raised outside Exec, such as by the savepoint itself.
        throw rtl::Exception("schema: " + e.EngineMessage());
    }
}

} // namespace qordadb
