#include "database/serverdemo.h"

#include "database/schema.h"
#include "db/dberror.h"
#include "db/pgconnection.h"
#include "rtl/exceptions.h"
#include "servercopy.h"

#include <sqlite3.h>

#include <memory>

namespace qordadb {
namespace {

constexpr const char* kSchemas = "QORDA, QORDA_VEN, QORDA_MAT, QORDA_FIS, QORDA_FIN, QORDA_PCP, "
                                 "QORDA_RH";

void Run(PGconn* connection, const std::string& sql, const std::string& context) {
    PGresult* result = PQexec(connection, sql.c_str());
    const auto status = PQresultStatus(result);
    std::string message = PQresultErrorMessage(result);
    PQclear(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return;
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    throw rtl::Exception(context + ": " + message);
}

bool HoldsSchemas(PGconn* connection) {
    PGresult* result = PQexec(connection, "SELECT 1 FROM pg_namespace WHERE nspname IN ('qorda', "
                                          "'qorda_ven', 'qorda_mat', 'qorda_fis', 'qorda_fin', "
                                          "'qorda_pcp', 'qorda_rh')");
    const bool holds = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0;
    PQclear(result);
    return holds;
}

using SqlitePtr = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

SqlitePtr BuildSource(const DemoOptions& options) {
    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    SqlitePtr source(raw, sqlite3_close_v2);
    CreateSchema(source.get());
    FillDemoData(source.get(), options);
    return source;
}

void Fill(PGconn* server, sqlite3* source, bool replace) {
    if (replace)
        Run(server, std::string("DROP SCHEMA IF EXISTS ") + kSchemas + " CASCADE", "schema");
    CreateServerSchema(server);
    CopyRowsToServer(source, server);
}

// The planner knows nothing of freshly loaded tables until autovacuum gets to them, and guesses
// row counts that send key lookups to full scans: the tables just filled are analysed at once,
// so the first run already has the plans of a database in use.
void AnalyseSchemas(PGconn* connection) {
    Run(connection,
        "DO $$DECLARE t record; BEGIN FOR t IN SELECT schemaname, tablename FROM pg_tables "
        "WHERE schemaname IN ('qorda', 'qorda_ven', 'qorda_mat', 'qorda_fis', 'qorda_fin', "
        "'qorda_pcp', 'qorda_rh') LOOP EXECUTE format('ANALYZE %I.%I', t.schemaname, "
        "t.tablename); END LOOP; END$$",
        "analyse");
}

} // namespace

void CreateServerSchema(PGconn* server) {
    Run(server, "CREATE EXTENSION IF NOT EXISTS orafce", "orafce");
    // The scripts' DATE is Oracle's (orafce's, with its time of day), whatever path the caller's
    // connection has: the server's own DATE would drop the time.
    Run(server, "SET LOCAL search_path TO oracle, public, pg_catalog", "search path");
    for (const char* schema :
         {"QORDA", "QORDA_VEN", "QORDA_MAT", "QORDA_FIS", "QORDA_FIN", "QORDA_PCP", "QORDA_RH"})
        Run(server, std::string("CREATE SCHEMA ") + schema, "schema");
    for (const SchemaScript& script : SchemaScripts())
        Run(server, ServerDdl(script.sql), std::string("schema script ") + script.name);
    for (const SchemaScript& script : ServerScripts())
        Run(server, script.sql, std::string("server script ") + script.name);
}

void CreateDemoServerDatabase(const std::string& uri, const DemoOptions& options, bool replace) {
    const auto source = BuildSource(options);
    db::PgConnectionPtr server;
    try {
        server = db::OpenServerConnection(uri);
    } catch (const db::EDatabaseError& e) {
        throw rtl::Exception(e.EngineMessage());
    }
    if (!replace && HoldsSchemas(server.get()))
        throw rtl::Exception("the server database already holds the demo schemas; use --force "
                             "to replace them");
    Run(server.get(), "BEGIN", "transaction");
    try {
        Fill(server.get(), source.get(), replace);
    } catch (...) {
        PQclear(PQexec(server.get(), "ROLLBACK"));
        throw;
    }
    Run(server.get(), "COMMIT", "transaction");
    AnalyseSchemas(server.get());
}

} // namespace qordadb
