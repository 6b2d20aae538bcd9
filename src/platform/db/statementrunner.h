#pragma once
// Running rewritten statements on a connection: prepared statements leased from the connection's
// cache, binds by position, anonymous blocks inside a savepoint. Engine failures raise
// EDatabaseError with the statement as the caller wrote it.

#include "db/rewriter.h"
#include "rtl/variant.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace db::detail {

struct ConnectionState;

class StatementLease {
public:
    StatementLease(sqlite3* connection, const std::string& sql, const std::string& statement);
    StatementLease(sqlite3* connection, ConnectionState& state, const std::string& sql,
                   const std::string& statement);
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    ~StatementLease();

    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3* connection_;
    ConnectionState& state_;
    const std::string& sql_;
    sqlite3_stmt* statement_ = nullptr;
};

[[noreturn]] void RaiseEngineError(sqlite3* connection, const std::string& statement);

// Binds values[i] to ?i+1 for every marker the statement holds.
void BindValues(sqlite3* connection, sqlite3_stmt* statement,
                const std::vector<rtl::Variant>& values, const std::string& text);

// Steps to the end, discarding rows; returns the rows changed.
long long RunToEnd(sqlite3* connection, sqlite3_stmt* statement, const std::string& text);

// Runs every step of a block as one unit; a failure undoes the block and raises.
long long RunBlock(sqlite3* connection, const Rewritten& block,
                   const std::vector<rtl::Variant>& values, const std::string& text);

} // namespace db::detail
