#include "database/demodata.h"

#include "context.h"
#include "inserter.h"

#include "database/schema.h"
#include "rtl/exceptions.h"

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

// A file made under a temporary name; removed again unless it was kept.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        const std::filesystem::path folder =
            target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkstemp(name.data());
        if (fd < 0)
            throw rtl::Exception("Cannot create a file in " + folder.string() + ": " +
                                 std::strerror(errno));
        close(fd);
        path_ = name.data();
        // mkstemp makes the file private; a database is as readable as any other file.
        std::filesystem::permissions(
            path_,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read,
            ignored_);
    }
    ~TemporaryFile() {
        if (!kept_)
            std::filesystem::remove(path_, ignored_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    bool kept_ = false;
    std::error_code ignored_;
};

} // namespace

void CreateDemoDatabase(const std::string& path, const DemoOptions& options) {
    const std::filesystem::path target(path);
    TemporaryFile temporary(target);
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(temporary.Path().c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Connection connection(raw);
        if (rc != SQLITE_OK)
            throw rtl::Exception(path + ": " + (raw ? sqlite3_errmsg(raw) : "cannot open"));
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
    std::error_code error;
    std::filesystem::rename(temporary.Path(), target, error);
    if (error)
        throw rtl::Exception(path + ": " + error.message());
    temporary.Keep();
}

} // namespace qordadb
