#include "gridfixture.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace formstest {

namespace {

std::filesystem::path UniquePath() {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("qorda-forms-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) +
            ".db");
}

} // namespace

GridDatabase::GridDatabase(int rows)
    : path_(UniquePath()), connection_(db::OpenConnection(path_.string(), true)) {
    Exec(R"sql(CREATE TABLE "QORDA.ITEM" (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(40),
                                          PRECO NUMBER, DATA DATE))sql");
    Exec("BEGIN");
    for (int i = 1; i <= rows; ++i)
        Exec("INSERT INTO \"QORDA.ITEM\" VALUES (" + std::to_string(i) + ", 'Item " +
             std::to_string(i) + "', " + std::to_string(i * 1.5) + ", date('2024-01-01', '+" +
             std::to_string(i - 1) + " days'))");
    Exec("COMMIT");
    database_.SetHandle(connection_.get());
}

GridDatabase::~GridDatabase() {
    database_.Close();
    connection_.reset();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void GridDatabase::Exec(const std::string& sql) const {
    char* error = nullptr;
    if (sqlite3_exec(connection_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message + " in: " + sql);
    }
}

} // namespace formstest
