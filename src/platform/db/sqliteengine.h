#pragma once
// The connection interface on the embedded SQLite engine. A connection either owns its handle
// (closed with it) or works on one a host or the engine itself holds. The query path (TQuery's
// statements, with the dialect and the statement cache) is in sqlitequery.cpp; the rest here.

#include "db/connection.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace db {

class SqliteConnection final : public Connection {
public:
    // How long the handle is this object's business.
    enum class Hold {
        View,  // for a call on a handle in use (a package object's), nothing done at the end
        Bound, // a host's handle: the statements the layer prepared on it are released at the end
        Owned, // closed at the end
    };
    SqliteConnection(sqlite3* handle, Hold hold);
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection() override;

    sqlite3* Handle() const { return handle_; }

    Target Dialect() const override { return Target::SQLite; }
    std::unique_ptr<Statement> Prepare(std::string_view sql) override;
    void Execute(std::string_view script) override;
    void ExecuteWhole(std::string_view script) override;
    bool InTransaction() const override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    std::unique_ptr<BulkLoader> Load(const std::string& table,
                                     const std::vector<std::string>& columns) override;
    void Select(const std::string& sql, const std::vector<rtl::Variant>& values,
                const std::string& text, detail::ResultRows& into) override;
    long long Run(const Rewritten& rewritten, const std::vector<rtl::Variant>& values,
                  const std::string& text) override;
    rtl::Variant& SessionValue(const std::string& key) override;
    std::string User() const override;
    std::string SystemReason() const override { return systemReason_; }

    // Raises the engine's last error for `statement`, keeping what the system said about it.
    [[noreturn]] void Fail(const std::string& statement);
    [[noreturn]] void Fail(std::string message, const std::string& statement);

private:
    sqlite3* handle_;
    Hold hold_;
    std::string systemReason_;
};

// Opens a database file (":memory:" for a private one) with the dialect installed; a missing file
// (unless `create`) or one that is no database raises EDatabaseError naming the path.
std::unique_ptr<SqliteConnection> OpenSqlite(const std::string& path, bool create = false);
// Creates (or opens) a file to build a database in, as the bare engine: no dialect, no session
// rows. A failure raises EDatabaseError with the engine's reason, or "cannot open".
std::unique_ptr<SqliteConnection> CreateSqliteFile(const std::string& path);
// Works on a host's handle: the dialect is installed on it, and what the layer prepared on it is
// released when the connection goes. The handle stays the host's.
std::unique_ptr<SqliteConnection> BindSqlite(sqlite3* handle);

// The handle of a connection on the file; nullptr for any other.
sqlite3* SqliteHandle(const Connection& connection);

} // namespace db
