#include "database/serverdemo.h"

#include "database/schema.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/pgconnection.h"
#include "db/pgengine.h"
#include "db/sqliteengine.h"
#include "rtl/exceptions.h"
#include "servercopy.h"

#include <memory>

namespace qordadb {
namespace {

constexpr const char* kSchemas = "QORDA, QORDA_VEN, QORDA_MAT, QORDA_FIS, QORDA_FIN, QORDA_PCP, "
                                 "QORDA_RH";

void Run(db::Connection& connection, const std::string& sql, const std::string& context) {
    try {
        connection.Execute(sql);
    } catch (const db::EDatabaseError& e) {
        throw rtl::Exception(context + ": " + e.EngineMessage());
    }
}

bool HoldsSchemas(db::Connection& connection) {
    const auto found =
        connection.TryPrepare("SELECT 1 FROM pg_namespace WHERE nspname IN ('qorda', "
                              "'qorda_ven', 'qorda_mat', 'qorda_fis', 'qorda_fin', "
                              "'qorda_pcp', 'qorda_rh')");
    try {
        return found && found->Step();
    } catch (const db::EDatabaseError&) {
        return false;
    }
}

std::unique_ptr<db::Connection> BuildSource(const DemoOptions& options) {
    auto source = db::CreateSqliteFile(":memory:");
    CreateSchema(*source);
    FillDemoData(*source, options);
    return source;
}

void Fill(db::Connection& server, db::Connection& source, bool replace) {
    if (replace)
        Run(server, std::string("DROP SCHEMA IF EXISTS ") + kSchemas + " CASCADE", "schema");
    CreateServerSchema(server);
    CopyRowsToServer(source, server);
}

// The planner knows nothing of freshly loaded tables until autovacuum gets to them, and guesses
// row counts that send key lookups to full scans: the tables just filled are analysed at once,
// so the first run already has the plans of a database in use.
void AnalyseSchemas(db::Connection& connection) {
    Run(connection,
        "DO $$DECLARE t record; BEGIN FOR t IN SELECT schemaname, tablename FROM pg_tables "
        "WHERE schemaname IN ('qorda', 'qorda_ven', 'qorda_mat', 'qorda_fis', 'qorda_fin', "
        "'qorda_pcp', 'qorda_rh') LOOP EXECUTE format('ANALYZE %I.%I', t.schemaname, "
        "t.tablename); END LOOP; END$$",
        "analyse");
}

} // namespace

void CreateServerSchema(db::Connection& server) {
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
    std::unique_ptr<db::Connection> server;
    try {
        server = std::make_unique<db::ServerConnection>(db::OpenServerConnection(uri));
    } catch (const db::EDatabaseError& e) {
        throw rtl::Exception(e.EngineMessage());
    }
    if (!replace && HoldsSchemas(*server))
        throw rtl::Exception("the server database already holds the demo schemas; use --force "
                             "to replace them");
    Run(*server, "BEGIN", "transaction");
    try {
        Fill(*server, *source, replace);
    } catch (...) {
        try {
            server->Rollback();
        } catch (const db::EDatabaseError&) {
        }
        throw;
    }
    Run(*server, "COMMIT", "transaction");
    AnalyseSchemas(*server);
}

} // namespace qordadb
