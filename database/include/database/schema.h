#pragma once
// The system's database: the tables, views and indexes of the seven schemas QORDA, QORDA_VEN,
// QORDA_MAT, QORDA_FIS, QORDA_FIN, QORDA_PCP and QORDA_RH, all in one SQLite file. The object
// SCHEMA.NAME is the table, view or index named exactly "SCHEMA.NAME" (upper case, one dot).

#include <span>
#include <string>
#include <string_view>

namespace db {
class Connection;
}

namespace qordadb {

// One DDL script, in the order the scripts must run (schemas, then views, then fixed rows).
struct SchemaScript {
    const char* name;
    const char* sql;
};

// The scripts of database/schema, embedded at build time.
std::span<const SchemaScript> SchemaScripts();

// Runs every script on a connection to a SQLite file inside one savepoint. On failure nothing is
// left behind and rtl::Exception is raised naming the script and carrying the engine's message.
void CreateSchema(db::Connection& connection);

// The PostgreSQL scripts run after the schema scripts on a server (database/packages/postgres).
std::span<const SchemaScript> ServerScripts();
// A schema script in the server's spelling: "SCHEMA.NAME" names become the schema's objects,
// Oracle types the server lacks become its own.
std::string ServerDdl(std::string_view script);

} // namespace qordadb
