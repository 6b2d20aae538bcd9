/*
 * Fills a database with generated demo rows, either through a connection the caller already has or
 * into a new SQLite file. The file route creates the schema first, runs the same fill inside one
 * transaction, and puts the file at its path only after the commit succeeds. One context carries
 * the keys made so far from generator to generator, so their order matters.
 */
#include "database/demodata.h"

#include "context.h"
#include "inserter.h"

#include "database/schema.h"
#include "db/dberror.h"
#include "db/sqliteengine.h"
#include "rtl/exceptions.h"
#include "rtl/outputfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace qordadb {

void FillDemoData(db::Connection& connection, const DemoOptions& options) {
    if (options.scale < 1)
        throw rtl::Exception("demo data: the scale must be 1 or more");
    demo::Context context;
    context.connection = &connection;
    context.scale = options.scale;
    context.firstDay = rtl::EncodeDate(2024, 1, 2);
    try {
        // All generators share one savepoint, so the fill is a single unit of work on the caller's
        // connection.
        connection.InSavepoint("demo_data", [&context] {
            demo::GenerateReference(context);
            demo::GenerateCompanies(context);
            demo::GenerateProducts(context);
            demo::GenerateParties(context);
            demo::GeneratePrices(context);
            demo::GenerateSales(context);
            demo::GenerateStock(context);
            demo::GenerateSystem(context);
        });
    } catch (const db::EDatabaseError& e) {
        throw rtl::Exception("demo data: " + e.EngineMessage() + connection.SystemReason());
    }
}

void CreateDemoDatabase(const std::string& path, const DemoOptions& options) {
    // Built beside the target and put in place only once complete.
    rtl::OutputFile file(path);
    {
        // The inner block destroys the connection before file.Commit() runs, so the finished file
        // is no longer open here.
        std::unique_ptr<db::SqliteConnection> connection;
        try {
            connection = db::CreateSqliteFile(file.WritingPath());
        } catch (const db::EDatabaseError& e) {
            throw rtl::Exception(path + ": " + e.EngineMessage());
        }
        try {
            // The file only becomes the database once complete, so no journal is needed.
            demo::Exec(*connection, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
            CreateSchema(*connection);
            FillDemoData(*connection, options);
            demo::Exec(*connection, "COMMIT");
        } catch (const rtl::Exception& e) {
            // Prefixes the path: a zero scale reads "path: demo data: the scale must be 1 or
            // more".
            throw rtl::Exception(path + ": " + e.Message());
        }
    }
    file.Commit();
}

} // namespace qordadb
