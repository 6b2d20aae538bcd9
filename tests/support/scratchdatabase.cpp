/*
 * Creates a uniquely named SQLite file in the temporary folder, holds one connection to it, and
 * deletes the file on destruction. Exec and Scalar share that connection, so they must be called
 * before Close, and both turn an SQL error into an exception carrying the statement.
 */
#include "scratchdatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

std::filesystem::path uniquePath(const std::string& label) {
    // The process id separates programs running at once, the counter objects within one: label "x"
    // in process 42 gives qorda-x-42-1.db first.
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("qorda-" + label + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter) +
            ".db");
}

} // namespace

ScratchDatabase::ScratchDatabase(const std::string& label)
    : path_(uniquePath(label)), connection_(db::OpenConnection(path_.string(), true)) {}

ScratchDatabase::~ScratchDatabase() {
    // Closed before the file is removed; the error_code overload keeps a failed removal from
    // throwing out of the destructor.
    connection_.reset();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void ScratchDatabase::Exec(const std::string& sql) const {
    char* error = nullptr;
    if (sqlite3_exec(connection_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite3_errmsg(connection_.get());
        sqlite3_free(error);
        throw std::runtime_error(message + " in: " + sql);
    }
}

std::string ScratchDatabase::Scalar(const std::string& sql) const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string(sqlite3_errmsg(connection_.get())) + " in: " + sql);
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (sqlite3_step(raw) == SQLITE_ROW && sqlite3_column_text(raw, 0) != nullptr) {
        return reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    }
    return {};
}

} // namespace testsupport
