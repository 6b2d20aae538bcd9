#include "fixture.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace hosttest {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE "QORDA.QORDA_SESSION" (NAME VARCHAR2(60), C_VALUE VARCHAR2(400), N_VALUE NUMBER);
CREATE TABLE "QORDA_FIS.EMPRESA" (CODIGO_EMPRESA NUMBER PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60),
                                  LOGOTIPO BLOB, RAMO_ATIVIDADE VARCHAR2(40));
CREATE TABLE "QORDA.CONFIG_QORDA" (CALCULO_FATURAMENTO VARCHAR2(1), TABELA_PAUTA NUMBER);
INSERT INTO "QORDA_FIS.EMPRESA" VALUES (1, 'Frigorífico Morvelo Ltda', NULL, 'FRIGORIFICO');
INSERT INTO "QORDA_FIS.EMPRESA" VALUES (3, 'Distribuidora Lavrina S.A.', NULL, 'DISTRIBUIDOR');
INSERT INTO "QORDA.CONFIG_QORDA" VALUES ('S', 7);
)sql";

std::filesystem::path UniquePath() {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() / ("qorda-host-test-" + std::to_string(getpid()) +
                                                     "-" + std::to_string(++counter) + ".db");
}

} // namespace

FixtureDatabase::FixtureDatabase()
    : path_(UniquePath()), connection_(db::OpenConnection(path_.string(), true)) {
    Exec(kSchema);
}

FixtureDatabase::~FixtureDatabase() {
    connection_.reset();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void FixtureDatabase::Exec(const std::string& sql) const {
    char* error = nullptr;
    if (sqlite3_exec(connection_.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message + " in: " + sql);
    }
}

std::string FixtureDatabase::Scalar(const std::string& sql) const {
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

void FixtureDatabase::AddSessionRow(const std::string& name, const std::string& value,
                                    double order) const {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection_.get(), "INSERT INTO \"QORDA.QORDA_SESSION\" VALUES (?, ?, ?)",
                       -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(statement, 3, order);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(connection_.get()));
    }
}

} // namespace hosttest
