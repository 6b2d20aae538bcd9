#include "inserter.h"

#include "rtl/exceptions.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace qordadb::demo {

void Inserter::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Inserter::Inserter(sqlite3* connection, const std::string& table, std::vector<std::string> columns)
    : connection_(connection), table_(table), columnCount_(columns.size()) {
    std::string sql = "INSERT INTO \"" + table + "\" (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + columns[i];
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        Fail();
    }
    statement_.reset(statement);
}

void Inserter::Fail() const {
    throw rtl::Exception("demo data, table " + table_ + ": " + sqlite3_errmsg(connection_) +
                         SystemReason(connection_));
}

void Inserter::Row(std::initializer_list<Value> values) {
    if (values.size() != columnCount_)
        throw rtl::Exception("demo data, table " + table_ + ": wrong number of values");
    sqlite3_stmt* s = statement_.get();
    int index = 1;
    for (const Value& value : values) {
        int rc = SQLITE_OK;
        if (const auto* i = std::get_if<std::int64_t>(&value.data))
            rc = sqlite3_bind_int64(s, index, *i);
        else if (const auto* d = std::get_if<double>(&value.data))
            rc = sqlite3_bind_double(s, index, *d);
        else if (const auto* t = std::get_if<std::string>(&value.data))
            rc = sqlite3_bind_text(s, index, t->data(), static_cast<int>(t->size()),
                                   SQLITE_TRANSIENT);
        else if (const auto* b = std::get_if<Bytes>(&value.data))
            rc = sqlite3_bind_blob(s, index, b->data(), static_cast<int>(b->size()),
                                   SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(s, index);
        if (rc != SQLITE_OK)
            Fail();
        ++index;
    }
    if (sqlite3_step(s) != SQLITE_DONE) {
        const std::string message = sqlite3_errmsg(connection_) + SystemReason(connection_);
        sqlite3_reset(s);
        throw rtl::Exception("demo data, table " + table_ + ": " + message);
    }
    sqlite3_reset(s);
}

void Exec(sqlite3* connection, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message =
            (error ? error : sqlite3_errmsg(connection)) + SystemReason(connection);
        sqlite3_free(error);
        throw rtl::Exception("demo data: " + message);
    }
}

std::string SystemReason(sqlite3* connection) {
    const int code = sqlite3_errcode(connection);
    // SQLite's files say "full" only for a write the disk cut short, and keep no errno for it.
    const int error = code == SQLITE_FULL ? ENOSPC : sqlite3_system_errno(connection);
    if (error == 0 || (code != SQLITE_FULL && code != SQLITE_IOERR && code != SQLITE_CANTOPEN))
        return {};
    return std::string(" (") + std::strerror(error) + ")";
}

} // namespace qordadb::demo
