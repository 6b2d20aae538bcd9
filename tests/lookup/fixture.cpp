#include "fixture.h"

#include "app/application.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace lookuptest {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE PRODUTO (CODIGO INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), ATIVO INTEGER,
                      SEL INTEGER);
INSERT INTO PRODUTO VALUES (1, 'PICANHA BOVINA KG', 1, 0);
INSERT INTO PRODUTO VALUES (2, 'ALCATRA BOVINA KG', 1, 0);
INSERT INTO PRODUTO VALUES (3, 'COSTELA SUINA KG', 0, 0);
INSERT INTO PRODUTO VALUES (4, 'FRANGO INTEIRO', 1, 0);
INSERT INTO PRODUTO VALUES (5, 'LINGUICA D''AGUA', 1, 0);
INSERT INTO PRODUTO VALUES (6, 'CARNE 100% MAGRA', 1, 0);
INSERT INTO PRODUTO VALUES (7, 'CARNE_MOIDA', 1, 0);
INSERT INTO PRODUTO VALUES (8, NULL, 1, 0);
INSERT INTO PRODUTO VALUES (9, 'CARNE MOIDA', 0, 0);
)sql";

std::filesystem::path UniquePath() {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("qorda-lookup-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) +
            ".db");
}

} // namespace

LookupFixture::LookupFixture()
    : path_(UniquePath()), connection_(db::OpenConnection(path_.string(), true)) {
    Exec(kSchema);
    database_.SetHandle(connection_.get());
    app::Application().EnsureWindow();
    app::Application().SetOnException(
        [this](const std::exception& e) { errors_.push_back(app::ExceptionMessage(e)); });
}

LookupFixture::~LookupFixture() {
    app::Application().SetOnException({});
    database_.Close();
    connection_.reset();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void LookupFixture::Exec(const std::string& sql) const {
    char* error = nullptr;
    if (sqlite3_exec(connection_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::string LookupFixture::Scalar(const std::string& sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(connection_.get()));
    }
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return value;
}

} // namespace lookuptest
