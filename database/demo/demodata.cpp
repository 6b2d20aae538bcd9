#include "database/demodata.h"

#include "context.h"
#include "inserter.h"

#include "database/schema.h"
#include "rtl/exceptions.h"
#include "rtl/outputfile.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace qordadb {

void FillDemoData(sqlite3* connection, const DemoOptions& options) {
    if (options.scale < 1)
        throw rtl::Exception("demo data: the scale must be 1 or more");
    demo::Context context;
    context.connection = connection;
    context.scale = options.scale;
    context.firstDay = rtl::EncodeDate(2024, 1, 2);
    demo::Exec(connection, "SAVEPOINT demo_data");
    try {
        demo::GenerateReference(context);
        demo::GenerateCompanies(context);
        demo::GenerateProducts(context);
        demo::GenerateParties(context);
        demo::GeneratePrices(context);
        demo::GenerateSales(context);
        demo::GenerateStock(context);
        demo::GenerateSystem(context);
    } catch (...) {
        sqlite3_exec(connection, "ROLLBACK TO demo_data; RELEASE demo_data", nullptr, nullptr,
                     nullptr);
        throw;
    }
    demo::Exec(connection, "RELEASE demo_data");
}

namespace {

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

} // namespace

void CreateDemoDatabase(const std::string& path, const DemoOptions& options) {
    // Built beside the target and put in place only once complete.
    rtl::OutputFile file(path);
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file.WritingPath().c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Connection connection(raw);
        if (rc != SQLITE_OK)
            throw rtl::Exception(
                path + ": " +
                (raw ? sqlite3_errmsg(raw) + demo::SystemReason(raw) : "cannot open"));
        try {
            // The file only becomes the database once complete, so no journal is needed.
            demo::Exec(raw, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
            CreateSchema(raw);
            FillDemoData(raw, options);
            demo::Exec(raw, "COMMIT");
        } catch (const rtl::Exception& e) {
            throw rtl::Exception(path + ": " + e.Message());
        }
    }
    file.Commit();
}

} // namespace qordadb
