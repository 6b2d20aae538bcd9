/*
 * Runs SQL through a StatementLease, which takes a prepared statement from the connection state or
 * prepares one, and gives it back when it goes out of scope. Values are bound with BindValues
 * before RunToEnd steps the statement; RunBlock does both for each step of a block inside a
 * savepoint. Errors carry the text the caller supplied for them, not the SQL that was prepared.
 */
#include "db/statementrunner.h"

#include "db/connectionstate.h"
#include "db/dberror.h"
#include "db/sqlvalue.h"

namespace db::detail {
namespace {

bool OnlySeparators(const char* tail) {
    // The cast keeps bytes from 0x80 up from passing as blanks where char is signed.
    for (; tail != nullptr && *tail != '\0'; ++tail)
        if (*tail != ';' && static_cast<unsigned char>(*tail) > ' ')
            return false;
    return true;
}

void Exec(sqlite3* connection, const char* sql, const std::string& text) {
    if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseEngineError(connection, text);
}

} // namespace

void RaiseEngineError(sqlite3* connection, const std::string& statement) {
    throw EDatabaseError(sqlite3_errmsg(connection), statement);
}

StatementLease::StatementLease(sqlite3* connection, const std::string& sql,
                               const std::string& statement)
    : StatementLease(connection, State(connection), sql, statement) {}

// `sql` is held by reference and is used again to give the statement back, so the string must
// outlive the lease.
StatementLease::StatementLease(sqlite3* connection, ConnectionState& state, const std::string& sql,
                               const std::string& statement)
    : connection_(connection), state_(state), sql_(sql) {
    statement_ = state_.statements.Take(sql);
    if (statement_ != nullptr)
        return;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(connection, sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement_, &tail) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        RaiseEngineError(connection, statement);
    }
    // Text with nothing but blanks or comments prepares without an error, yet yields no statement.
    if (statement_ == nullptr)
        throw EDatabaseError("Empty statement", statement);
    if (!OnlySeparators(tail)) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        throw EDatabaseError("Only one statement can run at a time", statement);
    }
}

StatementLease::~StatementLease() {
    if (statement_ == nullptr)
        return;
    // The next user must find the statement at its start and with NULL in its markers.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    state_.statements.Give(sql_, statement_);
}

void BindValues(sqlite3* connection, sqlite3_stmt* statement,
                const std::vector<rtl::Variant>& values, const std::string& text) {
    // The count is the highest marker number: a statement holding just ?3 gives 3 and receives the
    // first three values. Surplus values are ignored, and markers without a value stay NULL.
    const auto count = static_cast<std::size_t>(sqlite3_bind_parameter_count(statement));
    for (std::size_t i = 0; i < count && i < values.size(); ++i)
        if (BindVariant(statement, static_cast<int>(i + 1), values[i]) != SQLITE_OK)
            RaiseEngineError(connection, text);
}

long long RunToEnd(sqlite3* connection, sqlite3_stmt* statement, const std::string& text) {
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        RaiseEngineError(connection, text);
    // sqlite3_changes64 keeps the count of the last write, which a reading statement would
    // otherwise report as its own.
    return sqlite3_stmt_readonly(statement) ? 0 : sqlite3_changes64(connection);
}

long long RunBlock(sqlite3* connection, const Rewritten& block,
                   const std::vector<rtl::Variant>& values, const std::string& text) {
    const auto before = sqlite3_total_changes64(connection);
    Exec(connection, "SAVEPOINT qorda_block", text);
    try {
        for (const auto& step : block.statements) {
            const StatementLease lease(connection, step, text);
            BindValues(connection, lease.get(), values, text);
            RunToEnd(connection, lease.get(), text);
        }
    } catch (...) {
        // Unwinding has already reset the failed step's statement. ROLLBACK TO leaves the
        // savepoint open, hence the RELEASE; both results are ignored so that the caller gets the
        // first error.
        sqlite3_exec(connection, "ROLLBACK TO qorda_block", nullptr, nullptr, nullptr);
        sqlite3_exec(connection, "RELEASE qorda_block", nullptr, nullptr, nullptr);
        throw;
    }
    Exec(connection, "RELEASE qorda_block", text);
    return sqlite3_total_changes64(connection) - before;
}

} // namespace db::detail
